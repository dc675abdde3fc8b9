#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <stdexcept>

namespace orvanto {

// The contest type code of "KVP-KV Prvenstvo".
inline constexpr quint8 kKvpContestCode = 2;

// The per-mode totals a band keeps (QSOs and multipliers in SSB and in CW).
enum class ModeTotal { None, Ssb, Cw };

// Whether the own station's exchange counts as a multiplier of its own.
enum class OwnKeyRule {
    None,
    OncePerMode,  // the own key of a mode is a band's multiplier once a QSO is made in the mode
};

// Points that QSOs in one mode are worth; an entry with an empty mode is unused.
struct ModePoints {
    QStringView mode;
    int points = 0;
};

// The rules of one contest type as one row of constant data: what a QSO is worth, which
// multiplier it makes and how its exchange is written. Every contest the program knows is a
// row of the table behind RulesForCode, and the scoring reads nothing else.
class ContestRules {
public:
    static constexpr int kModePointEntries = 2;

    int code = 0;
    std::array<ModePoints, kModePointEntries> modePoints{};
    int otherModePoints = 0;  // a QSO in a mode without an entry of its own
    int duplicatePoints = 0;
    QStringView ssbTotalMode;  // the mode counted in the SSB totals; empty for none
    QStringView cwTotalMode;   // the mode counted in the CW totals; empty for none
    // A multiplier key is the normalised exchange, this separator and the mode ("72-CW").
    QChar keySeparator;
    OwnKeyRule ownKey = OwnKeyRule::None;
    // A non-empty exchange shorter than the width is padded on the left with the pad
    // character; 0 leaves every exchange as typed.
    int exchangeWidth = 0;
    QChar exchangePad;

    // Points of a QSO made in the mode.
    int Points(QStringView mode, bool duplicate) const;
    // The exchange as the log stores it and the multiplier keys use it.
    QString NormalizedExchange(QStringView exchange) const;
    // The multiplier key of a QSO with this exchange in this mode; each key counts once a band.
    QString MultiplierKey(QStringView exchange, QStringView mode) const;
    // The key of the own station's exchange in a mode; empty when the own exchange is no
    // multiplier.
    QString OwnKey(QStringView ownExchange, QStringView mode) const;
    // Which per-mode total QSOs in the mode count in.
    ModeTotal TotalOf(QStringView mode) const;
    // The mode whose QSOs make up a per-mode total ("" for None and for a total not kept).
    QString ModeOf(ModeTotal total) const;
};

// A contest type code that no row of the rules table has. A code reaching the scoring
// without a row is a fault of the caller (0 is the code of a contest record whose header was
// never applied), so it is not mapped to some other contest's rules.
class UnknownContestError : public std::runtime_error {
public:
    explicit UnknownContestError(int code);

    int Code() const { return code_; }
    // The message as text for the operator: "Unknown contest type code 7".
    QString Message() const { return QString::fromStdString(what()); }

private:
    int code_;
};

// The rules of a contest type code, or nullptr when the code has none.
const ContestRules* FindRules(int code) noexcept;

// The rules of a contest type code; throws UnknownContestError when the code has none.
const ContestRules& RulesForCode(int code);

}  // namespace orvanto
