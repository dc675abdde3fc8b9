/*
 * Builds the notes file of a contest as a list of lines: a heading from the contest header and the
 * band label, an underline, two blank lines, then one line for each logged QSO that has a remark.
 * Writing goes through the shared export writer.
 */
#include "app/NotesFile.h"

#include "db/Dataset.h"
#include "formats/ExportText.h"
#include "log/ContestHeader.h"
#include "log/QsoRecord.h"

#include <QLocale>

namespace orvanto {

QStringList NotesLines(const ContestHeader& header, const QString& bandLabel, Dataset& log) {
    const QLocale locale;
    const QString where = header.Call + QStringLiteral(" from ") + header.WWL_sent +
                          QStringLiteral(" at ") + bandLabel;
    QStringList lines;
    lines << QStringLiteral("Notes for: ") + where;
    lines << QStringLiteral("Contest ") + header.ContestName + QStringLiteral(" on ") +
                 locale.toString(header.DateStart, QLocale::ShortFormat) + u'/' +
                 locale.toString(header.DateEnd, QLocale::ShortFormat);
    // The underline's length is the length of "Contest report: " plus the location text. A
    // location of 20 characters gives 36 '=' signs.
    lines << QString(QStringLiteral("Contest report: ").size() + where.size(), u'=');
    lines << QString() << QString();
    // The walk moves the caller's dataset from its first record to its end, so its current record
    // is lost afterwards.
    for (log.First(); !log.Eof(); log.Next()) {
        const QString remarks = log.AsString(qso::RemarksPos);
        if (!remarks.isEmpty()) {
            lines << log.AsString(qso::TimePos) + QStringLiteral(" - ") +
                         log.AsString(qso::CallPos) + QStringLiteral(" : ") + remarks;
        }
    }
    return lines;
}

QString WriteNotesFile(const QString& path, const QStringList& lines) {
    return WriteExportFile(path, lines);
}

}  // namespace orvanto
