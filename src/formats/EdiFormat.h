#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace orvanto {

// The REG1TEST layout shared by the EDI writer, reader and checker.

// The keys of the header lines 2 to 37, in file order; kEdiHeaderKeys[i] is on line i + 2.
inline constexpr std::array<QLatin1String, 36> kEdiHeaderKeys = {{
    QLatin1String("TName="), QLatin1String("TDate="), QLatin1String("PCall="),
    QLatin1String("PWWLo="), QLatin1String("PExch="), QLatin1String("PAdr1="),
    QLatin1String("PAdr2="), QLatin1String("PSect="), QLatin1String("PBand="),
    QLatin1String("PClub="), QLatin1String("RName="), QLatin1String("RCall="),
    QLatin1String("RAdr1="), QLatin1String("RAdr2="), QLatin1String("RPoCo="),
    QLatin1String("RCity="), QLatin1String("RCoun="), QLatin1String("RPhon="),
    QLatin1String("RHBBS="), QLatin1String("MOpe1="), QLatin1String("MOpe2="),
    QLatin1String("STXEq="), QLatin1String("SPowe="), QLatin1String("SRXEq="),
    QLatin1String("SAnte="), QLatin1String("SAntH="), QLatin1String("CQSOs="),
    QLatin1String("CQSOP="), QLatin1String("CWWLs="), QLatin1String("CWWLB="),
    QLatin1String("CExcs="), QLatin1String("CExcB="), QLatin1String("CDXCs="),
    QLatin1String("CDXCB="), QLatin1String("CToSc="), QLatin1String("CODXC="),
}};
inline constexpr int kEdiKeyLength = 6;
// Line number of a header key's line.
inline constexpr int EdiKeyLine(int keyIndex) {
    return keyIndex + 2;
}

inline const QString kEdiFirstLine = QStringLiteral("[REG1TEST;1]");
inline const QString kEdiRemarks = QStringLiteral("[Remarks]");
inline constexpr int kEdiRemarksLine = 38;
inline const QString kEdiQsoRecords = QStringLiteral("[QSORecords;");
inline const QString kEdiEnd = QStringLiteral("[END;");
inline constexpr int kEdiQsoFields = 15;

// Files and lines beyond these sizes are refused before anything is read.
inline constexpr qsizetype kEdiMaxBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kEdiMaxLineLength = 10000;

// The mode code of a QSO line: "SSB" (and "USB", "LSB") 1, "CW" 2, "S/C" 3 (SSB sent, CW
// received), "C/S" 4 (CW sent, SSB received), "AM" 5, "FM" 6, "RTTY" 7, "SSTV" 8, "ATV" 9, any
// other mode 0.
int EdiModeCode(QStringView mode);
// The mode of a code 0 to 9 ("NONE" for 0); empty for any other code.
QString EdiModeOfCode(int code);

// A number left-padded with zeros to three digits ("7" -> "007", "1234" unchanged).
QString EdiPaddedNumber(qint64 number);

// The lines of a file's text: ended by CR LF, LF or CR; a last line without an end counts.
QStringList SplitEdiLines(QStringView text);

}  // namespace orvanto
