#pragma once

#include "log/Bands.h"
#include "log/ContestRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace orvanto {

class IniFile;

// The equipment of one band (one equipment frame of the user-information dialog).
struct BandEquipment {
    bool Band = false;  // the band is worked in this contest
    QString Category;
    QString TXPower = QStringLiteral("1500");
    QString OscilatorFrequency = QStringLiteral("0");  // transverter oscillator, kHz
    QString RX;
    QString TX;
    QString Antennas;
    QString HeightAboveGround;
    QString HeightAboveSea;
    bool KategorijaNovinci = false;

    friend bool operator==(const BandEquipment&, const BandEquipment&) = default;
};

struct OperatorSlot {
    QString Call;
    bool Checked = false;

    friend bool operator==(const OperatorSlot&, const OperatorSlot&) = default;
};

inline constexpr int kOperatorSlots = 24;
// Comment 0 is for all bands; comment n (1 ... 16) for band n.
inline constexpr int kCommentCount = kBandCount + 1;

// Everything a contest log holds besides its QSOs: contest, station, responsible operator,
// bands with their equipment, operators and comments. Stored in the contest file "<name>.vhf"
// and, in part, in the defaults file "UserInfo.ini".
struct ContestHeader {
    // Contest information
    QString ContestName;
    QDate DateStart;
    QDate DateEnd;
    QString Call;
    QString WWL_sent;
    QString Adress1;
    QString Adress2;
    QString RadioClub;
    int ContestType = 0;  // index of the selected contest type; the only entry is 0
    QString Team;
    QString LetnicaLicence;  // two-digit year of the first licence: the own exchange

    // Responsible operator
    QString RName;
    QString RCallSign;
    QString RAdress1;
    QString RAdress2;
    QString RPostalCode;
    QString RCity;
    QString RCountry;
    QString RPhone;
    QString RHBBS;

    // Bands 1 ... 16 at [index - 1]; a new header works 3,5 MHz.
    std::array<BandEquipment, kBandCount> Bands = [] {
        std::array<BandEquipment, kBandCount> bands{};
        bands[kBandCount - 1].Band = true;
        return bands;
    }();
    std::array<OperatorSlot, kOperatorSlots> Operators{};
    std::array<QStringList, kCommentCount> Comments{};
    bool SameCommentForAllBands = true;

    BandEquipment& Band(int index) { return Bands.at(index - 1); }
    const BandEquipment& Band(int index) const { return Bands.at(index - 1); }

    friend bool operator==(const ContestHeader&, const ContestHeader&) = default;
};

// The only contest type the header offers, and the rule-set code it selects.
inline const QString kContestTypeName = QStringLiteral("KVP-KV Prvenstvo");
inline constexpr quint8 kContestTypeCode = kKvpContestCode;

// Reading stops at the first value that cannot be converted (a date not written
// "dd.mm.yyyy"); the fields read before it keep their new values. Empty when all went well.
using ReadError = QString;

// The groups of the header as stored in a contest file or the defaults file. Reading takes the
// defaults of missing keys: empty texts (RCity keeps the text it had), "0" for the oscillator
// frequency, today for the dates, false for the switches, true for the single comment.
ReadError ReadGeneral(const IniFile& file, ContestHeader& header);
void ReadResponsibleOperator(const IniFile& file, ContestHeader& header);
// withBandSwitch: the contest file stores whether each band is worked; the defaults file not.
void ReadBandEquipment(const IniFile& file, int band, BandEquipment& equipment,
                       bool withBandSwitch);
void ReadOperators(const IniFile& file, ContestHeader& header);
void ReadComments(const IniFile& file, ContestHeader& header);
// All five groups in order: general, responsible operator, bands, operators, comments.
ReadError ReadHeader(const IniFile& file, ContestHeader& header);

void WriteGeneral(IniFile& file, const ContestHeader& header);
void WriteResponsibleOperator(IniFile& file, const ContestHeader& header);
void WriteBandEquipment(IniFile& file, int band, const BandEquipment& equipment,
                        bool withBandSwitch);
void WriteOperators(IniFile& file, const ContestHeader& header);
void WriteComments(IniFile& file, const ContestHeader& header);
// False when the file could not be written.
bool WriteHeader(IniFile& file, const ContestHeader& header);

// The transverter oscillator frequency in kHz that the text of a band's field stands for;
// empty when the text is not a number.
std::optional<double> OscillatorOffset(const QString& text);
// The number-conversion error of a band's oscillator frequency, naming the band and its key.
QString OscillatorFrequencyError(int band, const QString& text);

// A worked band whose oscillator frequency is not a number gets "0", so that a header stored
// with a typo still opens. One message for each band set to 0, naming the band and its key.
QStringList ZeroUnreadableOscillatorFrequencies(ContestHeader& header);

// What applying a header gives the log window.
struct AppliedHeader {
    quint8 contestTypeCode = kContestTypeCode;
    QStringList bands;  // labels of the worked bands in band-index order
    std::array<double, kBandCount + 1> transverterOffsets{};  // kHz, by band index
    int exchangeMaxLength = 2;
    QString error;  // the first worked band's oscillator frequency that is not a number
};
AppliedHeader ApplyHeader(const ContestHeader& header);

// The "Sort" button: the non-empty slots sorted by call sign without regard to case, with their
// checked state, put back into slots 1, 2, ...; the rest emptied.
void SortOperators(ContestHeader& header);

}  // namespace orvanto
