#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

class IniFile;

// The recently opened contest files, most recent first, at most five, each path once. Stored
// in [RecentFiles] as "Item<i><menu>" where <menu> is the index of the File menu (0).
class TRecentList {
public:
    static constexpr int kMaximum = 5;

    // Reads the list: Item40 down to Item00 are each added, so Item00 ends up first.
    void Read(const IniFile& file);
    // Writes Item00 ... for the entries held (and erases what was there before).
    bool Write(IniFile& file) const;

    // Moves the path to the front (or puts it there), keeping at most kMaximum entries. An
    // empty path changes nothing.
    void Add(const QString& path);

    const QStringList& Entries() const { return entries_; }

private:
    QStringList entries_;
};

}  // namespace orvanto
