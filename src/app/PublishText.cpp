/*
 * Builds the texts for publishing results. It produces score request URLs from a template, escaped
 * byte by byte. It produces report bytes from header, detail and footer template files, each file
 * kept in its own encoding (UTF-8 or Windows-1250). It also splits server replies into lines and
 * describes failed requests.
 */
#include "app/PublishText.h"

#include "log/Contest.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace orvanto {

namespace {

// The characters a URL template may hold as they stand: printable ASCII but the space.
bool UrlSafe(char c) {
    // Bytes at or above 0x80 fail this test whether char is signed or not, so every non-ASCII byte
    // gets escaped.
    return c > ' ' && c < 0x7F;
}

// Text split into lines at CR LF, LF or CR; a line break at the end ends the last line.
QStringList SplitLines(const QString& text) {
    // CR LF comes first in the alternation, so it counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // "a\r\nb\r\n" gives "a" and "b". Empty text gives one empty piece, which is removed, so the
    // result is an empty list.
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// One template expanded for a band, appended to the report; nothing when the file is missing.
void AppendTemplate(QByteArray& report, const QString& path, const TContest& contest,
                    int bandIndex, const ScoreTemplateValues& values) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    // If any byte is invalid UTF-8, the whole file is read as Windows-1250, and the expanded lines
    // are encoded back the same way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    const bool isUtf8 = !utf8.hasError();
    const QString text = isUtf8 ? asUtf8 : DecodeWindows1250(bytes);
    // A band the contest does not know is expanded with a default-constructed band's fields.
    static const TBandInfo noBand;
    const TBandInfo* band = contest.FindBand(bandIndex);
    for (const QString& line : SplitLines(text)) {
        const QString expanded =
            FillScoreTemplate(line, band != nullptr ? *band : noBand, bandIndex, values);
        report += isUtf8 ? expanded.toUtf8() : EncodeWindows1250(expanded);
        report += "\r\n";
    }
}

}  // namespace

QByteArray RequestUrl(const QString& requestTemplate, const TBandInfo& band, int bandIndex,
                      const ScoreTemplateValues& values) {
    // Inserted values are percent-encoded first. '%' and the encoded characters pass UrlSafe, so
    // they are not escaped again. A space in the template itself becomes %20, and a byte 0xC5
    // becomes %C5.
    const QString filled =
        FillScoreTemplate(requestTemplate.trimmed(), band, bandIndex, values,
                          [](const QString& value) {
                              return QString::fromLatin1(QUrl::toPercentEncoding(value));
                          });
    QByteArray url;
    for (const char c : filled.toUtf8()) {
        if (UrlSafe(c)) {
            url += c;
        } else {
            // Each byte is written as two uppercase hex digits: 0x0A becomes "%0A".
            url += '%' + QByteArray::number(static_cast<unsigned char>(c), 16)
                             .rightJustified(2, '0')
                             .toUpper();
        }
    }
    return url;
}

QByteArray ReportBytes(const ReportSources& sources, const TContest& contest) {
    // The file names are the template name with suffixes: "Score" gives ScoreHeader.tem,
    // ScoreDetail.tem and ScoreFooter.tem. The header and footer use the log window's band. Each
    // listed band with a nonzero LastFrequency adds one detail section, and any missing file is
    // skipped.
    const QString base = sources.reportsDirectory + sources.templateName;
    QByteArray report;
    AppendTemplate(report, base + QStringLiteral("Header.tem"), contest, sources.logWindowBand,
                   sources.values);
    for (const int band : sources.bands) {
        const TBandInfo* info = contest.FindBand(band);
        if (info != nullptr && info->LastFrequency != 0) {
            AppendTemplate(report, base + QStringLiteral("Detail.tem"), contest, band,
                           sources.values);
        }
    }
    AppendTemplate(report, base + QStringLiteral("Footer.tem"), contest, sources.logWindowBand,
                   sources.values);
    return report;
}

QStringList ReplyDetailLines(const QByteArray& body) {
    // The reply's <br> tags, in any letter case, become line breaks before the split.
    static const QRegularExpression lineTag(QStringLiteral("<br>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString text = DecodeText(body);
    text.replace(lineTag, QStringLiteral("\r\n"));
    return SplitLines(text);
}

// The three lines report a failed GET with its status code and reason phrase.
QStringList FailedRequestLines(int statusCode, const QString& reasonPhrase) {
    return {QStringLiteral("GET Failed !"),
            QStringLiteral("StatusCode   = ") + QString::number(statusCode),
            QStringLiteral("ReasonPhrase = ") + reasonPhrase};
}

}  // namespace orvanto
