/*
 * Reads the beacon list file into Beacon records and writes them into the band-map table. Loading
 * runs from BeaconListPath to LoadBeaconList, then byte decoding, then line-by-line parsing. Lines
 * that cannot be read become problem texts and do not stop the parse. AddBeaconsToBandMap then
 * turns each parsed beacon into a new band-map record, so it must run after parsing.
 */
#include "log/BeaconList.h"

#include "db/Table.h"
#include "log/MemoryTables.h"
#include "platform/ProgramDirectory.h"
#include "platform/TextCodec.h"

#include <QDir>

#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <optional>

namespace orvanto {

namespace {

// Digits with an optional decimal part; the whole part either plain or grouped by threes.
std::optional<double> ReadFrequency(const QString& field) {
    // "1,296.5" matches as a grouped whole part, "12,96" fails because each group needs three
    // digits, and "3500." matches with an empty decimal part; the pattern allows no sign.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d*)?$)"));
    const QString text = field.trimmed();
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // With the group commas removed, "1,296.5" becomes "1296.5" and reads as 1296.5.
    const double value = QString(text).remove(u',').toDouble(&ok);
    // A text of zeros such as "0" or "0.0" passes the pattern, so zero is rejected here.
    if (!ok || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

QString BeaconListPath() {
    const QString working = QDir::current().filePath(kBeaconListFileName);
    // Only the working-folder file is checked for existence; the program-directory path is
    // returned unchecked, and LoadBeaconList turns a missing file there into an empty list.
    return QFile::exists(working) ? working : ProgramDirectory() + kBeaconListFileName;
}

BeaconList ParseBeaconList(const QString& text) {
    BeaconList list;
    const QStringList lines = text.split(u'\n');
    // Starting at 1 skips the heading line, so an empty text or one with only a heading gives no
    // beacons and no problems.
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Splitting only at "\n" leaves the "\r" of CRLF line ends, which is removed so such files
        // read like LF files.
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty()) {
            continue;
        }
        const QString where = QStringLiteral("Line %1: ").arg(i + 1);
        const QStringList fields = line.split(u';');
        // Only three fields are required; a comment field and any fields after it are ignored.
        if (fields.size() < 3) {
            list.problems << where + QStringLiteral("expected frequency;band;call");
            continue;
        }
        const auto frequency = ReadFrequency(fields[0]);
        if (!frequency) {
            list.problems << where +
                                 QStringLiteral("'%1' is not a frequency").arg(fields[0].trimmed());
            continue;
        }
        const QString call = fields[2].trimmed();
        if (call.isEmpty()) {
            list.problems << where + QStringLiteral("no call");
            continue;
        }
        // The band is kept as trimmed text without a check, and it may be empty.
        list.beacons.push_back(Beacon{*frequency, fields[1].trimmed(), call});
    }
    return list;
}

BeaconList ParseBeaconList(const QByteArray& bytes) {
    return ParseBeaconList(DecodeText(bytes));
}

BeaconList LoadBeaconList(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        // A missing file is not a problem: the result has neither beacons nor problems.
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        BeaconList list;
        list.problems << QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return list;
    }
    return ParseBeaconList(file.readAll());
}

void AddBeaconsToBandMap(Table& bandMap, const std::vector<Beacon>& beacons) {
    const int call = bandMap.FieldIndex(QString::fromLatin1(spot::Call));
    const int time = bandMap.FieldIndex(QString::fromLatin1(spot::Time));
    const int freq = bandMap.FieldIndex(QString::fromLatin1(spot::Freq));
    const int band = bandMap.FieldIndex(QString::fromLatin1(spot::Band));
    const int display = bandMap.FieldIndex(QString::fromLatin1(spot::Display));
    const int offset = bandMap.FieldIndex(QString::fromLatin1(spot::OffSet));
    const int type = bandMap.FieldIndex(QString::fromLatin1(spot::SpotType));
    for (const Beacon& beacon : beacons) {
        // Each beacon gets its own appended record. If a SetValue or Post throws, only the
        // half-filled record is cancelled before the exception is rethrown; records posted for
        // earlier beacons are not undone here.
        bandMap.Append();
        try {
            bandMap.SetValue(call, beacon.call);
            bandMap.SetValue(time, QTime(0, 0));
            bandMap.SetValue(freq, beacon.frequency);
            bandMap.SetValue(band, beacon.band);
            bandMap.SetValue(display, beacon.call);
            bandMap.SetValue(offset, 0.0);
            bandMap.SetValue(type, QStringLiteral("F"));
            bandMap.Post();
        } catch (...) {
            bandMap.Cancel();
            throw;
        }
    }
}

}  // namespace orvanto
