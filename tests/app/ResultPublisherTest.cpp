/*
 * Exercises result publishing. RequestUrl fills a URL template for one band and percent-encodes
 * the values. ReplyDetailLines and ReasonPhraseOf take server replies apart, and ReportBytes
 * builds an upload report from header, detail and footer templates. ResultPublisher sends one web
 * request per active band and then an FTP upload. The fixtures build a Program with a new two-band
 * log, set band totals directly and point the settings at local recording servers; the signals are
 * expected in the order RequestDone per band in band order, then UploadDone, then a single
 * Finished.
 */
#include "app/ResultPublisher.h"

#include "PublishServers.h"
#include "TestCoreApp.h"
#include "TestHome.h"
#include "app/Program.h"
#include "app/PublishText.h"
#include "log/Contest.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <vector>

namespace orvanto {
namespace {

// Every web request the publisher sends must carry this header line.
const QByteArray kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";

// Returns a marker rather than empty bytes, so a missing file can never match an expected empty
// content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The assertion only returns from this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}


// Outer spaces are trimmed, and a space in the path becomes %20. Slashes in values become %2F,
// while '&' and '=' in the user name become %26 and %3D, so a value cannot add parameters.
// Placeholder names match in any case. Non-ASCII template text becomes percent-encoded UTF-8, and
// the frequency keeps its fraction. The third argument, 3, fills {qrgindex}.
TEST(RequestUrlTest, ValuesAreEncodedAndTheTemplateKeepsItsMeaning) {
    TBandInfo band;
    band.ValidQsos = 12;
    band.Score = 3456;
    band.OdxCall = QStringLiteral("Q9AB/P");
    band.OdxLocator = QStringLiteral("JN65AA");
    band.OdxDistance = 456;
    band.LastFrequency = 144300.5;
    const ScoreTemplateValues values{QStringLiteral("Q0XYZ/P"), QStringLiteral("JN76TO"),
                                     QStringLiteral("Ana Marija&x=1")};
    EXPECT_EQ(RequestUrl(QStringLiteral(" http://127.0.0.1:8080/rez ults.php?call={CallSign}"
                                        "&lokator={SENT_WWL}&qso={valid_qsos}&km={total_score}"
                                        "&dxcall={odx_call}&dxlokator={odx_wwl}&dxqrb={odx_qrb}"
                                        "&qrgindex={qrgindex}&gazda={username}&f={frequency}"
                                        "&t=\u017eiri "),
                         band, 3, values),
              QByteArray("http://127.0.0.1:8080/rez%20ults.php?call=Q0XYZ%2FP&lokator=JN76TO"
                         "&qso=12&km=3456&dxcall=Q9AB%2FP&dxlokator=JN65AA&dxqrb=456&qrgindex=3"
                         "&gazda=Ana%20Marija%26x%3D1&f=144300.5&t=%C5%BEiri"));
}

TEST(ReplyDetailLinesTest, BrInAnyCaseBreaksTheLine) {
    // "<BR>" in any case, CR LF and bare LF each end a line, so "<Br>\r\n" yields an empty line
    // between c and d. A trailing break adds no final empty line.
    EXPECT_EQ(ReplyDetailLines("a<BR>b<br>c<Br>\r\nd\ne<bR>"),
              (QStringList{"a", "b", "c", "", "d", "e"}));
    EXPECT_EQ(ReplyDetailLines(""), QStringList());
    // The reason phrase is everything after the status code, spaces included; with no phrase the
    // result is empty.
    EXPECT_EQ(ReasonPhraseOf(QStringLiteral("HTTP/1.1 404 Not Found Here")),
              QStringLiteral("Not Found Here"));
    EXPECT_EQ(ReasonPhraseOf(QStringLiteral("HTTP/1.0 500")), QString());
}

// The report: header and footer for the log window's band, a detail for each band with a
// frequency; templates keep their encoding byte for byte; a missing template adds nothing.
TEST(ReportBytesTest, TemplatesExpandedPerBand) {
    TestHome home;
    const QString reports = home.File(QStringLiteral("Reports/"));
    ASSERT_TRUE(QDir().mkpath(reports));
    TContest contest;
    contest.Band(3).ValidQsos = 4;
    contest.Band(3).Score = 40;
    contest.Band(16).ValidQsos = 7;
    contest.Band(16).Score = 89;
    contest.Band(16).LastFrequency = 3550.25;
    // The sources are the template folder, the template name prefix, the bands to report and the
    // log window's band (3), whose totals fill header and footer.
    ReportSources sources{reports, QStringLiteral("res"), {3, 16}, 3,
                          ScoreTemplateValues{QStringLiteral("Q0XYZ"), QStringLiteral("JN76TO"),
                                              QString()}};
    // UTF-8 header without a line end at the end; Windows-1250 footer ("\x9a" is "š").
    WriteFile(reports + QStringLiteral("resHeader.tem"),
              "<h1>{CALLSIGN} {sent_wwl} {valid_qsos}</h1>\n<p>\xc5\xa1 plain</p>");
    WriteFile(reports + QStringLiteral("resDetail.tem"), "{qrgindex};{valid_qsos};{frequency}\r\n");
    WriteFile(reports + QStringLiteral("resFooter.tem"), "konec \x9a {total_score}\r\n\r\n");
    // The header's {valid_qsos} gives 4 and the footer's {total_score} gives 40, both from band 3.
    // Only band 16 gets a detail because band 3 has no frequency yet. The header's lone LF becomes
    // CR LF and a line end is added after its last line. The footer bytes pass through unchanged.
    EXPECT_EQ(ReportBytes(sources, contest),
              QByteArray("<h1>Q0XYZ JN76TO 4</h1>\r\n<p>\xc5\xa1 plain</p>\r\n"
                         "16;7;3550.25\r\n"
                         "konec \x9a 40\r\n\r\n"));

    // Frequencies on both bands: two details, in band order.
    contest.Band(3).LastFrequency = 144300;
    // Once band 3 has a frequency, its detail line comes before band 16's.
    EXPECT_TRUE(ReportBytes(sources, contest).contains("3;4;144300\r\n16;7;3550.25\r\n"));

    // Without header and footer only the details are left; without any template, nothing.
    QFile::remove(reports + QStringLiteral("resHeader.tem"));
    QFile::remove(reports + QStringLiteral("resFooter.tem"));
    EXPECT_EQ(ReportBytes(sources, contest), QByteArray("3;4;144300\r\n16;7;3550.25\r\n"));
    sources.templateName = QStringLiteral("other");
    // With no template of that name at all, the report is empty.
    EXPECT_EQ(ReportBytes(sources, contest), QByteArray());
}

// A program with a contest log on 144 MHz and 3,5 MHz whose totals are set by hand.
class ResultPublisherTest : public ::testing::Test {
protected:
    // The Temp folder must exist before Program is built. StartNew and FinishNew create the log
    // with bands 3 and 16 active, and an empty string from AttachOpenedLog means the log is
    // attached. Totals are set afterwards on the contest the publisher reads. Band 3 gets an ODX
    // but no frequency; band 16 gets a frequency but no ODX.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(home_.File(QStringLiteral("Temp"))));
        program_ = std::make_unique<Program>(home_.File(QStringLiteral("Orvanto.ini")),
                                             home_.File(QStringLiteral("Temp/")));
        // The mirror table goes into the test's folder, not the user's home.
        Options().SetText(setting::BackupDirectory, home_.Path());
        ContestSession& session = program_->Session();
        const QString path = home_.File(QStringLiteral("kvp.vhf"));
        ASSERT_TRUE(session.StartNew(path, false, false, QString()).ok);
        ContestHeader header = session.Header();
        header.Call = QStringLiteral("Q0XYZ/P");
        header.WWL_sent = QStringLiteral("JN76TO");
        header.Band(3).Band = true;
        header.Band(16).Band = true;
        ASSERT_TRUE(session.FinishNew(path, header).ok);
        EXPECT_TRUE(program_->AttachOpenedLog().isEmpty());
        TBandInfo& two = program_->Contest().Band(3);
        two.ValidQsos = 12;
        two.Score = 3456;
        two.OdxCall = QStringLiteral("Q9AB/P");
        two.OdxLocator = QStringLiteral("JN65AA");
        two.OdxDistance = 456;
        TBandInfo& low = program_->Contest().Band(16);
        low.ValidQsos = 7;
        low.Score = 89;
        low.LastFrequency = 3550.25;
    }

    Settings& Options() { return program_->ProgramSettings(); }
    ResultPublisher& Publisher() { return program_->Publisher(); }

    // Collects the payload of each publisher signal in arrival order.
    struct Outcome {
        std::vector<BandReply> replies;
        std::vector<UploadResult> uploads;
        std::vector<bool> busy;
        bool finished = false;
        bool ok = false;
    };
    // Publishes and waits until it is done.
    Outcome Publish() {
        Outcome outcome;
        ResultPublisher& publisher = Publisher();
        // Connections use this local object as receiver, so they end when Publish returns. This
        // keeps the lambdas from writing into an outcome that is gone.
        QObject context;
        QObject::connect(&publisher, &ResultPublisher::RequestDone, &context,
                         [&](const BandReply& reply) { outcome.replies.push_back(reply); });
        QObject::connect(&publisher, &ResultPublisher::UploadDone, &context,
                         [&](const UploadResult& result) { outcome.uploads.push_back(result); });
        QObject::connect(&publisher, &ResultPublisher::BusyChanged, &context,
                         [&](bool busy) { outcome.busy.push_back(busy); });
        QObject::connect(&publisher, &ResultPublisher::Finished, &context, [&](bool ok) {
            outcome.finished = true;
            outcome.ok = ok;
        });
        // Publish returns true when it starts. A second call while busy is refused.
        EXPECT_TRUE(publisher.Publish());
        // One publishing at a time.
        EXPECT_TRUE(publisher.Busy());
        EXPECT_FALSE(publisher.Publish());
        // Runs the event loop until Finished arrives, for at most 60 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.finished; }, 60000));
        EXPECT_FALSE(publisher.Busy());
        // BusyChanged fires exactly twice: true at the start, false at the end.
        EXPECT_EQ(outcome.busy, (std::vector<bool>{true, false}));
        return outcome;
    }

    // Turns on web publishing with the given URL template; the FTP settings are left as they are.
    void WebOnly(const QString& command) {
        Options().SetBoolean(setting::PublishToWeb, true);
        Options().SetText(setting::PublishToWebCommand, command);
    }

    TestHome home_;
    std::unique_ptr<Program> program_;
};

TEST_F(ResultPublisherTest, OneRequestPerBandInBandOrder) {
    RecordingHttpServer server(home_.File(QStringLiteral("requests.txt")));
    WebOnly(server.Base() +
            QStringLiteral("/rezults.php?call={callsign}&lokator={sent_wwl}&qso={valid_qsos}"
                           "&km={total_score}&dxcall={odx_call}&dxlokator={odx_wwl}"
                           "&dxqrb={odx_qrb}&qrgindex={qrgindex}&gazda={username}"));
    Options().SetText(setting::PublishToWebUsername, QStringLiteral("Ana Marija"));

    const Outcome outcome = Publish();

    EXPECT_TRUE(outcome.ok);
    const QList<QStringList> requests = server.Requests();
    // Two active bands give two GET requests over HTTP/1.0, band 3 first. Band 16 has no ODX, so
    // its ODX fields are empty and its distance is 0.
    ASSERT_EQ(requests.size(), 2);
    const QString first =
        QStringLiteral("GET /rezults.php?call=Q0XYZ%2FP&lokator=JN76TO&qso=12&km=3456"
                       "&dxcall=Q9AB%2FP&dxlokator=JN65AA&dxqrb=456&qrgindex=3"
                       "&gazda=Ana%20Marija HTTP/1.0");
    const QString second =
        QStringLiteral("GET /rezults.php?call=Q0XYZ%2FP&lokator=JN76TO&qso=7&km=89"
                       "&dxcall=&dxlokator=&dxqrb=0&qrgindex=16&gazda=Ana%20Marija HTTP/1.0");
    EXPECT_EQ(requests[0].front(), first);
    EXPECT_EQ(requests[1].front(), second);
    for (const QStringList& request : requests) {
        EXPECT_TRUE(request.contains(QString::fromLatin1(kAccept))) << request.join(u'|').toStdString();
    }

    ASSERT_EQ(outcome.replies.size(), 2U);
    EXPECT_EQ(outcome.replies[0].band, 3);
    EXPECT_EQ(outcome.replies[1].band, 16);
    for (const BandReply& reply : outcome.replies) {
        EXPECT_TRUE(reply.ok);
        EXPECT_EQ(reply.lines, QStringList{QStringLiteral("HTTP/1.0 200 OK")});
    }
    // Both replies in the memos, in band order: the header lines of each, the body of each
    // with "<BR>" as a line break.
    const QStringList header = Publisher().HeaderLines();
    EXPECT_EQ(header.count(QStringLiteral("HTTP/1.0 200 OK")), 2);
    EXPECT_EQ(header.count(QStringLiteral("X-Results: counted")), 2);
    EXPECT_EQ(header.front(), QStringLiteral("HTTP/1.0 200 OK"));
    // The query is the part between '?' and the first space of the request line; the server echoes
    // it after "OK ".
    const QString query1 = first.section(u'?', 1).section(u' ', 0, 0);
    const QString query2 = second.section(u'?', 1).section(u' ', 0, 0);
    EXPECT_EQ(Publisher().DetailLines(),
              (QStringList{QStringLiteral("OK ") + query1, "second line", "third",
                           QStringLiteral("OK ") + query2, "second line", "third"}));
    // The last body stays in the result file.
    EXPECT_EQ(QString::fromLatin1(ReadAll(home_.File(QStringLiteral("Temp/Result.htm")))),
              QStringLiteral("OK ") + query2 + QStringLiteral("<BR>second line<br>third"));
}

// What the memos get for a refused request, a followed redirection and a request that never
// reached a server.
TEST_F(ResultPublisherTest, RepliesOtherThanSuccess) {
    RecordingHttpServer server(home_.File(QStringLiteral("requests.txt")));
    // ClosedPort supplies a port with no listener, so requests there never reach a server.
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(ClosedPort());
    const struct {
        QString command;
        QStringList requestLines;  // as the server saw them
        QStringList header;        // the header memo without the server's own lines
        QStringList detail;
        QStringList printed;  // of the first band
        QString status;       // of the first band, for the status line
        bool ok;
    } cases[] = {
        {server.Base() + QStringLiteral("/missing?b={qrgindex}"),
         {"GET /missing?b=3 HTTP/1.0", "GET /missing?b=16 HTTP/1.0"},
         {},
         {"GET Failed !", "StatusCode   = 404", "ReasonPhrase = Nothing Here At All",
          "GET Failed !", "StatusCode   = 404", "ReasonPhrase = Nothing Here At All"},
         {"GET Failed !", "StatusCode   = 404", "ReasonPhrase = Nothing Here At All"},
         "144 MHz: GET Failed ! 404 Nothing Here At All",
         false},
        {server.Base() + QStringLiteral("/moved?b={qrgindex}"),
         {"GET /moved?b=3 HTTP/1.0", "GET /results?b=3 HTTP/1.0", "GET /moved?b=16 HTTP/1.0",
          "GET /results?b=16 HTTP/1.0"},
         {"HTTP/1.0 200 OK", "HTTP/1.0 200 OK"},
         {"OK b=3", "second line", "third", "OK b=16", "second line", "third"},
         {"HTTP/1.0 200 OK"},
         "144 MHz: HTTP/1.0 200 OK",
         true},
        // Checked below: the memo holds why, for each band.
        {closed + QStringLiteral("/x?b={qrgindex}"), {}, {}, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The request log is removed before each case so that each case sees only its own
        // requests.
        QFile::remove(home_.File(QStringLiteral("requests.txt")));
        WebOnly(c.command);
        const Outcome outcome = Publish();
        EXPECT_EQ(outcome.ok, c.ok);
        QStringList seen;
        for (const QStringList& request : server.Requests()) {
            seen << request.front();
        }
        EXPECT_EQ(seen, c.requestLines);
        QStringList statusLines;
        // Only status lines are kept, so the server's other header lines do not affect the
        // comparison.
        for (const QString& line : Publisher().HeaderLines()) {
            if (line.startsWith(QLatin1String("HTTP/"))) {
                statusLines << line;
            }
        }
        EXPECT_EQ(statusLines, c.header);
        ASSERT_EQ(outcome.replies.size(), 2U);
        // An empty printed list marks the case where no server answered.
        if (c.printed.isEmpty()) {
            // No server answered: the detail memo, orvanto-cli and the status line say why,
            // band by band.
            const QString prefixes[] = {QStringLiteral("144 MHz: the request could not be sent: "),
                                        QStringLiteral("3,5 MHz: the request could not be sent: ")};
            QStringList why;
            // Replies arrive in band order, so reply 0 is band 3, which the status text names 144
            // MHz.
            for (size_t i = 0; i < 2; ++i) {
                const BandReply& reply = outcome.replies[i];
                EXPECT_FALSE(reply.reply.replied);
                ASSERT_EQ(reply.lines.size(), 1);
                EXPECT_TRUE(reply.lines[0].startsWith(prefixes[i])) << reply.lines[0].toStdString();
                EXPECT_GT(reply.lines[0].size(), prefixes[i].size()) << "with the reason";
                // The status line carries the same reason as the single printed line.
                EXPECT_EQ(reply.status, reply.lines[0]);
                why << reply.lines[0];
            }
            EXPECT_EQ(Publisher().DetailLines(), why);
        } else {
            EXPECT_EQ(Publisher().DetailLines(), c.detail);
            EXPECT_EQ(outcome.replies[0].lines, c.printed);
            EXPECT_EQ(outcome.replies[0].status, c.status);
        }
    }
}

// A result file that cannot be made: the request still went through; the memo says so.
TEST_F(ResultPublisherTest, ResultFileThatCannotBeMade) {
    RecordingHttpServer server(home_.File(QStringLiteral("requests.txt")));
    // A folder at the result file's path makes opening the file fail.
    ASSERT_TRUE(QDir().mkpath(home_.File(QStringLiteral("Temp/Result.htm"))));
    WebOnly(server.Base() + QStringLiteral("/r?b={qrgindex}"));
    const Outcome outcome = Publish();
    // Both requests are still sent and both status lines recorded. The detail memo holds only one
    // error line per band instead of the reply body.
    EXPECT_EQ(server.Requests().size(), 2);
    ASSERT_EQ(Publisher().DetailLines().size(), 2);
    for (const QString& line : Publisher().DetailLines()) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("Error opening file: "))) << line.toStdString();
        EXPECT_GT(line.size(), QStringLiteral("Error opening file: ").size());
    }
    EXPECT_EQ(Publisher().HeaderLines().count(QStringLiteral("HTTP/1.0 200 OK")), 2);
}

// Closing the program while a request waits for a server that never answers: the transfer is
// cut short, nothing more is delivered and nothing is left running.
TEST_F(ResultPublisherTest, DestroyedWhilePublishing) {
    // This server accepts connections but never replies, so the request stays in flight.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WebOnly(QStringLiteral("http://127.0.0.1:%1/r?b={qrgindex}").arg(silent.serverPort()));
    bool delivered = false;
    QObject context;
    QObject::connect(&Publisher(), &ResultPublisher::RequestDone, &context,
                     [&delivered](const BandReply&) { delivered = true; });
    ASSERT_TRUE(Publisher().Publish());
    // Waiting for the connection makes sure the transfer has started before Program is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.hasPendingConnections(); }, 10000));
    // Destroying Program cuts the transfer short. processEvents then delivers anything still
    // queued, and RequestDone must not have fired.
    program_.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

// The FTP side: a report from the templates, uploaded in image mode into the directory.
class FtpPublishTest : public ResultPublisherTest {
protected:
    // The target directory name holds a space. The templates use LF line ends and the footer has
    // no final line end. The server accepts only the configured user and password, and the
    // settings point the publisher at that server with template "res".
    void SetUp() override {
        ResultPublisherTest::SetUp();
        ftpHome_ = home_.File(QStringLiteral("ftp"));
        ASSERT_TRUE(QDir().mkpath(ftpHome_ + QStringLiteral("/results/2024 live")));
        const QString reports = home_.File(QStringLiteral("Reports/"));
        ASSERT_TRUE(QDir().mkpath(reports));
        WriteFile(reports + QStringLiteral("resHeader.tem"),
                  "<h1>{callsign} {Sent_WWL}</h1>\n<p>\xc5\xa1 {valid_qsos}</p>\n");
        WriteFile(reports + QStringLiteral("resDetail.tem"),
                  "{qrgindex};{valid_qsos};{total_score};{frequency}\n");
        WriteFile(reports + QStringLiteral("resFooter.tem"), "konec \x9a {qrgindex}");
        server_ = std::make_unique<RecordingFtpServer>(
            ftpHome_, home_.File(QStringLiteral("ftp-commands.txt")), QStringLiteral("anna"),
            QStringLiteral("s3cret pass"));
        Options().SetBoolean(setting::FTPUpload, true);
        Options().SetText(setting::FTPHostName,
                          QStringLiteral("127.0.0.1:%1").arg(server_->Port()));
        Options().SetText(setting::FTPUsername, QStringLiteral("anna"));
        Options().SetText(setting::FTPDirectory, QStringLiteral("results/2024 live"));
        Options().SetText(setting::FTPFileName, QStringLiteral("score.htm"));
        Options().SetText(setting::FTPTemplate, QStringLiteral("res"));
    }

    // Header and footer for 144 MHz, the log window's band; a detail for 3,5 MHz only, the
    // one band with a frequency heard.
    const QByteArray expected_ =
        "<h1>Q0XYZ/P JN76TO</h1>\r\n<p>\xc5\xa1 12</p>\r\n16;7;89;3550.25\r\nkonec \x9a 3\r\n";
    QString ftpHome_;
    std::unique_ptr<RecordingFtpServer> server_;
};

TEST_F(FtpPublishTest, ReportArrivesByteForByteInTheDirectory) {
    // The password is not taken from the settings; the publisher asks for it until SetFtpPassword
    // provides one.
    EXPECT_TRUE(Publisher().NeedsFtpPassword());
    Publisher().SetFtpPassword(QStringLiteral("s3cret pass"));
    EXPECT_FALSE(Publisher().NeedsFtpPassword());

    const Outcome outcome = Publish();

    EXPECT_TRUE(outcome.ok);
    ASSERT_EQ(outcome.uploads.size(), 1U);
    EXPECT_EQ(outcome.uploads[0].outcome, UploadResult::Outcome::Uploaded);
    // Web publishing is not enabled in this fixture, so no RequestDone arrives.
    EXPECT_TRUE(outcome.replies.empty());
    // A copy of the report is also left in the home folder under the upload's file name.
    EXPECT_EQ(ReadAll(home_.File(QStringLiteral("score.htm"))), expected_);
    EXPECT_EQ(ReadAll(ftpHome_ + QStringLiteral("/results/2024 live/score.htm")), expected_);

    const QStringList commands = server_->Commands();
    // The server's command log masks the password.
    EXPECT_EQ(commands.mid(0, 2), (QStringList{"USER anna", "PASS ****"}));
    const qsizetype cwd = commands.indexOf(QStringLiteral("CWD results/2024 live"));
    const qsizetype type = commands.indexOf(QStringLiteral("TYPE I"));
    const qsizetype store = commands.indexOf(QStringLiteral("STOR score.htm"));
    EXPECT_GE(cwd, 0) << commands.join(u'|').toStdString();
    EXPECT_GE(type, 0) << commands.join(u'|').toStdString();
    // Binary mode and the directory change both precede the store, and the session ends with QUIT.
    EXPECT_LT(type, store);
    EXPECT_LT(cwd, store);
    EXPECT_EQ(commands.back(), QStringLiteral("QUIT"));
    // Kept for the rest of the run.
    EXPECT_EQ(Publisher().FtpPassword(), QStringLiteral("s3cret pass"));
}

// A failed login, a port with no listener and a malformed host all end as CannotConnect. A missing
// directory ends as UploadFailed, an empty file name as NoFileName, and an empty password as
// NoPassword with no message. The "results" folder exists, so the final check shows no file
// reached it in any case.
TEST_F(FtpPublishTest, WhatStopsTheUpload) {
    const QString server = QStringLiteral("127.0.0.1:%1").arg(server_->Port());
    const QString nobody = QStringLiteral("127.0.0.1:%1").arg(ClosedPort());
    const struct {
        const char* what;
        QString host;
        QString password;
        QString directory;
        QString fileName;
        UploadResult::Outcome outcome;
        QString message;
    } cases[] = {
        {"wrong password", server, "wrong", "results", "score.htm",
         UploadResult::Outcome::CannotConnect, "Can not connect to the server!"},
        {"nobody listening", nobody, "s3cret pass", "results", "score.htm",
         UploadResult::Outcome::CannotConnect, "Can not connect to the server!"},
        {"not a host", "127.0.0.1/x", "s3cret pass", "results", "score.htm",
         UploadResult::Outcome::CannotConnect, "Can not connect to the server!"},
        {"no such directory", server, "s3cret pass", "nowhere", "score.htm",
         UploadResult::Outcome::UploadFailed, "FTP upload failed: "},
        {"no file name", server, "s3cret pass", "results", "", UploadResult::Outcome::NoFileName,
         "Can not FTP upload results! Please set FileName"},
        {"no password", server, "", "results", "score.htm", UploadResult::Outcome::NoPassword,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options().SetText(setting::FTPHostName, c.host);
        Options().SetText(setting::FTPDirectory, c.directory);
        Options().SetText(setting::FTPFileName, c.fileName);
        Publisher().SetFtpPassword(c.password);
        const Outcome outcome = Publish();
        EXPECT_FALSE(outcome.ok);
        ASSERT_EQ(outcome.uploads.size(), 1U);
        EXPECT_EQ(outcome.uploads[0].outcome, c.outcome);
        const QString& message = outcome.uploads[0].message;
        EXPECT_TRUE(c.message.isEmpty() ? message.isEmpty() : message.startsWith(c.message))
            << message.toStdString();
        // The password must never appear in what the result shows the user.
        EXPECT_FALSE(outcome.uploads[0].message.contains(QStringLiteral("s3cret")));
        EXPECT_FALSE(outcome.uploads[0].detail.contains(QStringLiteral("s3cret")));
        EXPECT_FALSE(QFile::exists(ftpHome_ + QStringLiteral("/results/score.htm")));
    }
}

// The requests come first, then the upload; one Finished for both.
TEST_F(FtpPublishTest, RequestsThenUpload) {
    RecordingHttpServer web(home_.File(QStringLiteral("requests.txt")));
    WebOnly(web.Base() + QStringLiteral("/r?b={qrgindex}"));
    Publisher().SetFtpPassword(QStringLiteral("s3cret pass"));
    std::vector<QString> order;
    QObject context;
    QObject::connect(&Publisher(), &ResultPublisher::RequestDone, &context,
                     [&](const BandReply& reply) { order.push_back(QString::number(reply.band)); });
    QObject::connect(&Publisher(), &ResultPublisher::UploadDone, &context,
                     [&](const UploadResult&) { order.push_back(QStringLiteral("ftp")); });
    const Outcome outcome = Publish();
    EXPECT_TRUE(outcome.ok);
    // Band 3's request, then band 16's, then the upload, all before the single Finished.
    EXPECT_EQ(order, (std::vector<QString>{"3", "16", "ftp"}));
    EXPECT_EQ(ReadAll(ftpHome_ + QStringLiteral("/results/2024 live/score.htm")), expected_);
}

}  // namespace
}  // namespace orvanto
