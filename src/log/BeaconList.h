#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

class Table;

// One entry of the beacon list file.
struct Beacon {
    double frequency = 0.0;  // kHz
    QString band;            // band label
    QString call;

    friend bool operator==(const Beacon&, const Beacon&) = default;
};

struct BeaconList {
    std::vector<Beacon> beacons;
    // One text per line that could not be read: "Line <n>: <reason>".
    QStringList problems;
};

// The name of the beacon list file.
inline const QString kBeaconListFileName = QStringLiteral("BeaconList.csv");

// Where the beacon list is read from: the working folder the program was started in; when that
// holds none, the program directory.
QString BeaconListPath();

// Reads the beacon list: a heading line, then one beacon per line as
// "frequency;band;call;comment", the frequency in kHz with "." as the decimal point and ","
// between groups of three digits. Empty lines are passed over; a line without a call or with
// a frequency that does not read is reported and left out.
BeaconList ParseBeaconList(const QString& text);
// The same from the bytes of the file (UTF-8 or Windows-1250).
BeaconList ParseBeaconList(const QByteArray& bytes);

// Reads the file; a missing file gives an empty list, an unreadable one a problem.
BeaconList LoadBeaconList(const QString& path);

// Appends each beacon to the band-map table as a fixed entry: its call (also the display
// text), time 00:00, its frequency and band, offset 0, type "F", the other fields empty.
void AddBeaconsToBandMap(Table& bandMap, const std::vector<Beacon>& beacons);

}  // namespace orvanto
