/*
 * Runs the publish command of orvanto-cli end to end against local servers. SetUp builds a contest
 * with new and three post calls, writes three report templates, starts a recording HTTP server and
 * a recording FTP server, and writes an ini that points publishing at both. Each test then runs
 * publish and checks stdout, the exit code, the requests the web server recorded, the file that
 * reached the FTP directory and the FTP commands. WriteSettings reads ftp_->Port(), so ftp_ must
 * exist before it runs, and tests call it again to rewrite the ini before the next run. Points
 * asks the score command, so the expected km values follow the CLI's own scoring.
 */
#include "CliRunner.h"
#include "PublishServers.h"
#include "TestCoreApp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <memory>

namespace {

// The whole Accept header line that every recorded web request must contain, compared as one list
// element.
const char kAccept[] = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";

// The ASSERT inside this void helper ends only the helper, so the calling test goes on even when
// the file could not be written.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Gives "<missing>" rather than an empty array when the file cannot be opened, so a comparison
// with expected content fails with a visible marker.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A contest log on 144 MHz (one QSO) and 3,5 MHz (two QSOs), a results page and an FTP server,
// and a settings file that publishes to both.
class PublishCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        contest_ = home_.File(QStringLiteral("kvp.vhf"));
        // Call and locator are given in lower case, while the requests below are expected to carry
        // Q0XYZ.
        Expect({"new", contest_, "--call", "q0xyz", "--wwl", "jn76to", "--contest", "KVP",
                "--year", "85", "--start", "09.03.2024", "--band", "144 MHz", "--band",
                "3,5 MHz"});
        // Two QSOs on 3,5 MHz and one on 144 MHz; the first test expects qso=2 and qso=1 for these
        // bands.
        Expect({"post", contest_, "--call", "Q0AAA", "--exchange", "72", "--mode", "CW",
                "--band", "3,5 MHz", "--date", "09.03.2024", "--time", "07:00"});
        Expect({"post", contest_, "--call", "Q0BBB", "--exchange", "60", "--mode", "SSB",
                "--band", "3,5 MHz", "--date", "09.03.2024", "--time", "07:01"});
        Expect({"post", contest_, "--call", "Q0CCC/P", "--exchange", "72", "--mode", "CW",
                "--band", "144 MHz", "--date", "09.03.2024", "--time", "07:02"});

        // The trailing slash lets the template file names be appended directly.
        const QString reports = home_.File(QStringLiteral("Reports/"));
        ASSERT_TRUE(QDir().mkpath(reports));
        // The cli prefix matches FTPTemplate=cli in the settings. The header prints the call, band
        // index and valid QSO count, and the footer prints "end". The expected upload shows these
        // lines with CRLF endings.
        WriteFile(reports + QStringLiteral("cliHeader.tem"), "{callsign} {qrgindex} {valid_qsos}\n");
        WriteFile(reports + QStringLiteral("cliDetail.tem"), "{qrgindex}\n");
        WriteFile(reports + QStringLiteral("cliFooter.tem"), "end\n");
        // FTPDirectory=live in the settings names this subfolder, so uploads are expected under
        // ftpHome_/live.
        ftpHome_ = home_.File(QStringLiteral("ftp"));
        ASSERT_TRUE(QDir().mkpath(ftpHome_ + QStringLiteral("/live")));
        web_ = std::make_unique<RecordingHttpServer>(home_.File(QStringLiteral("requests.txt")));
        // The password contains a space, so whoever reads it must take the whole line.
        ftp_ = std::make_unique<RecordingFtpServer>(
            ftpHome_, home_.File(QStringLiteral("ftp-commands.txt")), QStringLiteral("anna"),
            QStringLiteral("s3cret pass"));
        // The braced placeholders are filled per band by publish, and the tests compare the
        // resulting query strings.
        WriteSettings(web_->Base() + QStringLiteral("/rezults.php?call={callsign}"
                                                    "&qso={valid_qsos}&km={total_score}"
                                                    "&qrgindex={qrgindex}"));
        // The first test succeeds with this file, so only its first line counts as the password
        // and "not this" is ignored.
        WriteFile(home_.File(QStringLiteral("password.txt")), "s3cret pass\nnot this\n");
    }

    // Writes the ini with CRLF line endings. %1 is the backup folder (the test home) and %5 the
    // FTP server's live port. web and ftp switch PublishToWeb and FTPUpload; the other values stay
    // fixed.
    void WriteSettings(const QString& command, bool web = true, bool ftp = true) {
        const QString ini = QStringLiteral(
                                "[Network]\r\nAutoAssignIP=0\r\nBroadcastIP=127.255.255.255\r\n"
                                "[Backup]\r\nBackupDirectory=%1\r\n"
                                "[Announceing]\r\nPublishToWeb=%2\r\nPublishToWebCommand=%3\r\n"
                                "FTPUpload=%4\r\nFTPHostName=127.0.0.1:%5\r\nFTPUsername=anna\r\n"
                                "FTPDirectory=live\r\nFTPFileName=score.htm\r\nFTPTemplate=cli\r\n")
                                .arg(home_.Path(), web ? "1" : "0", command, ftp ? "1" : "0",
                                     QString::number(ftp_->Port()));
        // Overwrites any earlier settings, so each call fully replaces the previous configuration.
        WriteFile(home_.File(QStringLiteral("Orvanto.ini")), ini.toUtf8());
    }

    // Runs a command that must succeed and reports its arguments and stderr if it does not; as an
    // ASSERT in a helper, a failure returns only from here.
    void Expect(const QStringList& args) {
        const CliRun run = RunCli(home_, args);
        ASSERT_EQ(run.exitCode, 0) << args.join(u' ').toStdString() << ": "
                                   << run.err.toStdString();
    }

    // orvanto-cli with the bytes on its standard input.
    CliRun RunWithInput(const QStringList& args, const QByteArray& input) {
        // Started directly instead of through RunCli because stdin has to be written.
        // closeWriteChannel sends end of file, so a read of the password line in the CLI can
        // finish.
        QProcess process;
        process.setProcessEnvironment(CliEnvironment(home_));
        process.start(QStringLiteral(ORVANTO_CLI_PATH), args);
        process.write(input);
        process.closeWriteChannel();
        CliRun run;
        // After 60 s the child is killed and reaped, and a default-constructed CliRun is returned
        // for the caller's checks to reject.
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "orvanto-cli did not finish";
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The band's score as "orvanto-cli score" tells it.
    QString Points(const QString& band) {
        // Scores one band with the same CLI, so the expected km matches whatever the log's scoring
        // gives.
        const CliRun score = RunCli(home_, {"score", contest_, "--band", band});
        const QRegularExpressionMatch points =
            QRegularExpression(QStringLiteral("Points=(\\d+)")).match(score.out);
        // With no "Points=" in the output the failure is recorded and captured(1) yields an empty
        // string.
        EXPECT_TRUE(points.hasMatch()) << score.out.toStdString();
        return points.captured(1);
    }

    TestHome home_;
    QString contest_;
    QString ftpHome_;
    std::unique_ptr<RecordingHttpServer> web_;
    std::unique_ptr<RecordingFtpServer> ftp_;
};

// Both bands are sent to the web and the report is uploaded. Stdout gets one status line per
// request, then "Uploaded" followed by the local score.htm path in the home.
TEST_F(PublishCommandTest, PublishesEveryBandAndUploadsTheReport) {
    const CliRun run = RunCli(home_, {"publish", contest_, "--ftp-password-file",
                                      home_.File(QStringLiteral("password.txt"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("HTTP/1.0 200 OK\nHTTP/1.0 200 OK\nUploaded %1\n")
                           .arg(home_.File(QStringLiteral("score.htm"))));

    // The bands counted in full from the log, in band order.
    const QList<QStringList> requests = web_->Requests();
    // One request per band, with 144 MHz first and then 3,5 MHz.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].front(),
              QStringLiteral("GET /rezults.php?call=Q0XYZ&qso=1&km=%1&qrgindex=3 HTTP/1.0")
                  .arg(Points(QStringLiteral("144 MHz"))));
    EXPECT_EQ(requests[1].front(),
              QStringLiteral("GET /rezults.php?call=Q0XYZ&qso=2&km=%1&qrgindex=16 HTTP/1.0")
                  .arg(Points(QStringLiteral("3,5 MHz"))));
    // Keeps the 3,5 MHz comparison meaningful: without it both sides could be "0" and still match.
    EXPECT_NE(Points(QStringLiteral("3,5 MHz")), QStringLiteral("0"));
    for (const QStringList& request : requests) {
        EXPECT_TRUE(request.contains(QString::fromLatin1(kAccept)));
    }

    // No frequency heard on the network: header and footer only, for the log's band.
    EXPECT_EQ(ReadAll(ftpHome_ + QStringLiteral("/live/score.htm")),
              QByteArray("Q0XYZ 3 1\r\nend\r\n"));
    // The recorded session holds the PASS command as "PASS ****", a binary "TYPE I" transfer, and
    // ends with QUIT.
    const QStringList commands = ftp_->Commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("PASS ****")));
    EXPECT_TRUE(commands.contains(QStringLiteral("TYPE I")));
    EXPECT_EQ(commands.back(), QStringLiteral("QUIT"));
    // The password went nowhere but to the server.
    EXPECT_FALSE(run.out.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("s3cret")));
}

// The password from standard input; what each kind of failure prints and the exit status.
TEST_F(PublishCommandTest, FailuresArePrintedAndEndNonZero) {
    // Listens on a free localhost port, then closes it as the lambda's server is destroyed,
    // leaving a port where nothing listens for the "no server" case.
    const QString closedPort = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return QString::number(probe.serverPort());
    }();
    // The text printed for one refused GET; with two bands it appears twice.
    const QString failed404 = QStringLiteral(
        "GET Failed !\nStatusCode   = 404\nReasonPhrase = Nothing Here At All\n");
    // command is the publish URL, web switches PublishToWeb while FTP stays on, input goes to
    // stdin, out is a regular expression anchored to all of stdout, and exitCode is the expected
    // status.
    const struct {
        const char* what;
        QString command;
        bool web;
        QByteArray input;
        QString out;  // a regular expression
        int exitCode;
    } cases[] = {
        {"good password on stdin", web_->Base() + "/r", false, "s3cret pass\n",
         QRegularExpression::escape(QStringLiteral("Uploaded ") + home_.File("score.htm")) +
             "\n",
         0},
        {"wrong password", web_->Base() + "/r", false, "wrong\n", "Can not connect to the server!\n", 1},
        {"refused requests", web_->Base() + "/missing", true, "s3cret pass\n",
         QRegularExpression::escape(failed404 + failed404) + "Uploaded .*\n", 1},
        {"no server", "http://127.0.0.1:" + closedPort + "/r", true, "s3cret pass\n",
         "144 MHz: the request could not be sent: [^\n]+\n"
         "3,5 MHz: the request could not be sent: [^\n]+\nUploaded .*\n",
         1},
        {"empty password", web_->Base() + "/r", false, "\n", "FTP upload skipped: no password\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the last upload so that the existence check below reflects only this run.
        QFile::remove(ftpHome_ + QStringLiteral("/live/score.htm"));
        WriteSettings(c.command, c.web);
        // No password file is given, so the password comes from stdin. "wrong" fails the login,
        // and a bare newline means no password at all.
        const CliRun run = RunWithInput({"publish", contest_}, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + c.out + QStringLiteral("$"))
                        .match(run.out)
                        .hasMatch())
            << run.out.toStdString();
        // The upload file must exist exactly when the expected output names an upload. Web
        // failures still upload and exit 1, while the wrong and empty password cases leave no
        // file.
        EXPECT_EQ(QFile::exists(ftpHome_ + QStringLiteral("/live/score.htm")),
                  c.out.contains(QStringLiteral("Uploaded")));
    }
}

// Usage faults: no contest, two contests, a contest that does not exist, a password on the command
// line, and a missing password file. Each must exit 2 with one stderr line and empty stdout.
TEST_F(PublishCommandTest, BadArgumentsExitTwoWithOneLine) {
    const QString missing = home_.File(QStringLiteral("none.txt"));
    for (const QStringList& args :
         {QStringList{"publish"}, QStringList{"publish", contest_, contest_},
          QStringList{"publish", home_.File(QStringLiteral("nothere.vhf"))},
          QStringList{"publish", contest_, "--ftp-password", "x"},
          QStringList{"publish", contest_, "--ftp-password-file", missing}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(home_, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // With both web and FTP publishing off there is nothing to do, and this too exits 2 without
    // any request reaching the web server.
    WriteSettings(web_->Base() + QStringLiteral("/r"), false, false);
    const CliRun off = RunCli(home_, {"publish", contest_});
    EXPECT_EQ(off.exitCode, 2);
    EXPECT_EQ(off.err.count(u'\n'), 1) << off.err.toStdString();
    EXPECT_TRUE(web_->Requests().isEmpty());
}

}  // namespace
