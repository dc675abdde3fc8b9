#pragma once

#include "log/Score.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvanto {

class TContest;

// The request of one band: the template with the band's placeholders replaced. Each value is
// URL-encoded as it goes in, so a call with "/" or a name with a space keeps the query's
// meaning; characters of the template itself that a URL cannot carry as they are (spaces,
// non-ASCII letters) are percent-encoded as UTF-8.
QByteArray RequestUrl(const QString& requestTemplate, const TBandInfo& band, int bandIndex,
                      const ScoreTemplateValues& values);

// What the report file is made of.
struct ReportSources {
    QString reportsDirectory;  // "<program directory>/Reports/"
    QString templateName;      // the prefix of "<name>Header.tem", "Detail.tem", "Footer.tem"
    std::vector<int> bands;    // the switched-on bands, in band order
    int logWindowBand = 0;     // the band the header and footer are expanded for
    ScoreTemplateValues values;
};

// The report: the header template expanded for the log window's band, the detail template for
// each band of the list whose last reported frequency is not 0, the footer for the log
// window's band. A missing template adds nothing. Every template line is one line ended by
// CR LF; a template keeps its own encoding (UTF-8 when it is valid UTF-8, else Windows-1250),
// so a line without placeholders is copied byte for byte.
QByteArray ReportBytes(const ReportSources& sources, const TContest& contest);

// The lines a reply body gives the detail memo: every "<BR>", in any case, is a line break.
QStringList ReplyDetailLines(const QByteArray& body);

// The detail memo's lines for a request the server refused.
QStringList FailedRequestLines(int statusCode, const QString& reasonPhrase);

}  // namespace orvanto
