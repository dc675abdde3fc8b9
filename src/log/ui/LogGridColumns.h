#pragma once

#include <QString>
#include <Qt>
#include <vector>

namespace orvanto {

// One column of the log grid: the log field it shows, its title, its alignment and when it
// is shown.
struct LogGridColumn {
    enum class Shown { Always, Never, WhileBrowsing };

    const char* field;
    const char* title;
    Qt::Alignment alignment;
    Shown shown;
};

// The log grid's columns in the order they are created (the numbering of the stored layout).
const std::vector<LogGridColumn>& LogGridColumns();

// Position of the column showing the field, or -1.
int LogGridColumnOf(const QString& field);

// Whether the column shows in normal entry (browsing false) or while paging back through the
// log (browsing true).
bool LogGridColumnShown(const LogGridColumn& column, bool browsing);

}  // namespace orvanto
