// Publishing fills templates the operator wrote (the request URL of each band and the report
// files "<name>Header.tem", "Detail.tem", "Footer.tem") with the score and with texts from the
// log and the station network. Whatever a template holds: every placeholder is replaced once,
// text around the placeholders stays as it is, a request URL is plain URL text that means what
// the template says with the values in it, and a report is whole lines ended by CR LF.
#include "app/PublishText.h"
#include "log/Contest.h"
#include "log/Score.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Values with the characters a URL or a report line could trip over.
const orvanto::ScoreTemplateValues kValues{QStringLiteral("Q0/ABC"), QStringLiteral("JN76TO"),
                                           QStringLiteral("a b&c=%d?\u010D#")};

orvanto::TContest Contest() {
    orvanto::TContest contest;
    orvanto::TBandInfo& first = contest.Band(1);
    first.LastFrequency = 1296200.5;
    first.Score = 1234;
    first.ValidQsos = 12;
    first.OdxCall = QStringLiteral("9A/Q0X/P");
    first.OdxLocator = QStringLiteral("JN75");
    first.OdxDistance = 456;
    contest.Band(5).LastFrequency = 144300;
    contest.Band(5).OdxCall = QStringLiteral("\u0160+1 &x");
    return contest;
}

struct Fixture {
    QTemporaryDir dir;
    orvanto::TContest contest = Contest();
    orvanto::ReportSources sources;

    Fixture() {
        sources.reportsDirectory = dir.path() + u'/';
        sources.templateName = QStringLiteral("Fuzz");
        sources.bands = {3, 5};  // band 3 has no frequency: no detail for it
        sources.logWindowBand = 5;
        sources.values = kValues;
    }

    void WriteTemplates(const QByteArray& bytes) const {
        for (const char* part : {"Header.tem", "Detail.tem", "Footer.tem"}) {
            QFile out(sources.reportsDirectory + sources.templateName + QLatin1String(part));
            Check(out.open(QIODevice::WriteOnly) &&
                  out.write(bytes) == static_cast<qint64>(bytes.size()));
        }
    }
};

QString Fill(const QString& text, const orvanto::TContest& contest) {
    return orvanto::FillScoreTemplate(text, contest.Band(1), 1, kValues);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fixture fixture;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = orvanto::DecodeText(bytes);

    const QString filled = Fill(text, fixture.contest);
    Check(Fill(filled, fixture.contest) == filled);
    if (!text.contains(u'{')) {
        Check(filled == text);
    }

    const QByteArray url =
        orvanto::RequestUrl(text, fixture.contest.Band(1), 1, fixture.sources.values);
    for (const char c : url) {
        Check(c > ' ' && c < 0x7F);
    }
    if (!text.contains(u'%')) {
        // Compared as bytes: decoding them as text would drop a leading byte order mark.
        Check(QByteArray::fromPercentEncoding(url) ==
              Fill(text.trimmed(), fixture.contest).toUtf8());
    }

    // Header, detail and footer, each for band 5.
    fixture.WriteTemplates(bytes);
    const QByteArray report = orvanto::ReportBytes(fixture.sources, fixture.contest);
    Check(report.isEmpty() || report.endsWith("\r\n"));
    for (qsizetype i = 0; i < report.size(); ++i) {
        if (report[i] == '\r') {
            Check(i + 1 < report.size() && report[i + 1] == '\n');
        } else if (report[i] == '\n') {
            Check(i > 0 && report[i - 1] == '\r');
        }
    }
    const qsizetype part = report.size() / 3;
    Check(report.size() == 3 * part && report.first(part) == report.sliced(part, part) &&
          report.first(part) == report.last(part));
    // One line without placeholders: copied as it stands into every part. (Not so far: a UTF-8
    // template's byte order mark, and the five bytes Windows-1250 leaves unassigned, which
    // come out as "?".)
    static const QByteArray kUnassigned("\x81\x83\x88\x90\x98");
    const bool carried =
        !bytes.startsWith("\xEF\xBB\xBF") &&
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return kUnassigned.contains(c); });
    if (carried && !bytes.isEmpty() && !bytes.contains('{') && !bytes.contains('\r') &&
        !bytes.contains('\n')) {
        Check(report == (bytes + "\r\n").repeated(3));
    }
    return 0;
}
