/*
 * Builds the file name proposed for an EDI export: either the contest file's base name with ".edi"
 * in the contest file's folder, or the S5 name put together from the start date, the band label
 * and the area digit and suffix that SplitPrefix returns for the base call.
 */
#include "formats/EdiFileName.h"

#include "log/BaseCall.h"
#include "reference/PrefixSplit.h"

#include <QFileInfo>
#include <array>

namespace orvanto {

namespace {

QString MonthCode(int month) {
    // April shares March's code.
    constexpr std::array<const char*, 13> kCodes = {"",   "",   "",   "mr", "mr", "mj", "jn",
                                                    "jl", "au", "sp", "ok", "no", ""};
    // A month outside 1 to 12 gives an empty code instead of an index into the table.
    return month >= 1 && month <= 12 ? QString::fromLatin1(kCodes[month]) : QString();
}

QChar BandDigit(const QString& bandLabel) {
    constexpr std::array<const char*, 8> kNumbered = {"144 MHz", "432 MHz", "1,3 GHz", "2,3 GHz",
                                                      "3,4 GHz", "5,7 GHz", "10 GHz",  "24 GHz"};
    for (std::size_t i = 0; i < kNumbered.size(); ++i) {
        if (bandLabel == QLatin1String(kNumbered[i])) {
            // The digit is one past the label's position in the table: "144 MHz" at 0 gives '1',
            // "10 GHz" at 6 gives '7'.
            return QChar(static_cast<char16_t>(u'1' + i));
        }
    }
    return u'9';
}

}  // namespace

QString S5FileName(const QString& call, const QDate& start, const QString& bandLabel) {
    const PrefixSplit split = SplitPrefix(MakeBaseCall(call));
    // The date is formatted first and then sliced. 11.06.2005 gives the year "5", its last
    // character, and month 6 from characters 3 and 4, so the code is "jn".
    const QString date = start.toString(QStringLiteral("dd.MM.yyyy"));
    const QString year = date.right(1);
    const int month = date.mid(3, 2).toInt();
    return year + MonthCode(month) + BandDigit(bandLabel) + split.areaDigit + split.suffix +
           QStringLiteral(".edi");
}

QString ProposedEdiFileName(const QString& contestFile, bool s5Naming, const QString& call,
                            const QDate& start, const QString& bandLabel) {
    const QFileInfo contest(contestFile);
    const QString name = s5Naming ? S5FileName(call, start, bandLabel)
                                  : contest.completeBaseName() + QStringLiteral(".edi");
    return contest.path() + u'/' + name;
}

}  // namespace orvanto
