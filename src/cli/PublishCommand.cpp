/*
 * Implements the publish command. It opens a contest file in a full Program, attaches the log so
 * the switched-on bands are counted, then lets ResultPublisher send its requests and upload the
 * report. A local event loop runs until Finished is emitted. Reply lines and upload outcomes are
 * printed as their signals arrive. The exit code is 0 only when Finished reports that everything
 * succeeded; bad arguments, publishing switched off, a missing file or an unreadable password end
 * the command earlier through Fail.
 */
#include "app/Program.h"
#include "app/ResultPublisher.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "platform/Settings.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace orvanto::cli {

namespace {

// The exit code when a request, the report or the upload did not go through.
constexpr int kPublishFailed = 1;

// The first line of the file, or of standard input when no file is named; false when it cannot
// be read.
bool ReadPassword(const QString& path, QString& password) {
    QFile file(path);
    // An empty path reads standard input instead of a file, so the password can be piped in.
    if (!(path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly)
                         : file.open(QIODevice::ReadOnly))) {
        return false;
    }
    QByteArray line = file.readLine();
    // Strips trailing CR and LF in any order, so a line ending in "\r\n" loses both.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    password = QString::fromUtf8(line);
    return true;
}

}  // namespace

int PublishCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"ftp-password-file"}, {}, error)) {
        return Fail(ctx, QStringLiteral("publish: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("publish: expected one contest file"));
    }
    Program program;
    const Settings& settings = program.ProgramSettings();
    // Refused before the contest is opened when both publishing switches are off.
    if (!settings.Boolean(setting::PublishToWeb) && !settings.Boolean(setting::FTPUpload)) {
        return Fail(ctx, QStringLiteral("publish: PublishToWeb and FTPUpload are both off in "
                                        "[Announceing] of the settings file"));
    }
    const QString path = options.Positional().front();
    if (!QFileInfo(path).isFile()) {
        return Fail(ctx, QStringLiteral("no contest file %1").arg(path));
    }
    const ContestSession::Outcome opened = program.Session().Open(path);
    if (!opened.ok) {
        return Fail(ctx, opened.message);
    }
    if (!opened.message.isEmpty()) {
        PrintNotes(ctx, QStringLiteral("publish"), opened.message.split(u'\n'));
    }
    // Every switched-on band is counted from the log as it is opened.
    for (const QString& problem : program.AttachOpenedLog()) {
        ctx.err << "publish: " << problem << '\n';
    }
    ResultPublisher& publisher = program.Publisher();
    // The password is read only when the publisher asks for one; otherwise --ftp-password-file is
    // ignored and standard input is left untouched.
    if (publisher.NeedsFtpPassword()) {
        const QString file = options.Value(QStringLiteral("ftp-password-file"));
        QString password;
        if (!ReadPassword(file, password)) {
            return Fail(ctx, QStringLiteral("publish: cannot read the FTP password from %1")
                                 .arg(file.isEmpty() ? QStringLiteral("standard input") : file));
        }
        publisher.SetFtpPassword(password);
    }

    QObject::connect(&publisher, &ResultPublisher::RequestDone, [&ctx](const BandReply& reply) {
        for (const QString& line : reply.lines) {
            ctx.out << line << '\n';
        }
        ctx.out.flush();
    });
    QObject::connect(&publisher, &ResultPublisher::UploadDone,
                     [&ctx, &publisher](const UploadResult& result) {
                         switch (result.outcome) {
                         case UploadResult::Outcome::Uploaded:
                             ctx.out << "Uploaded " << publisher.ReportFile() << '\n';
                             break;
                         case UploadResult::Outcome::NoPassword:
                             ctx.out << "FTP upload skipped: no password\n";
                             break;
                         // A failed connection puts its summary on stdout and the detail on
                         // stderr; outcomes not listed print only their message.
                         case UploadResult::Outcome::CannotConnect:
                             ctx.out << result.message << '\n';
                             ctx.err << "publish: " << result.detail << '\n';
                             break;
                         default:
                             ctx.out << result.message << '\n';
                             break;
                         }
                         ctx.out.flush();
                         ctx.err.flush();
                     });
    // Stays false unless Finished reports that every step succeeded.
    bool ok = false;
    QEventLoop loop;
    // Finished records the overall result and ends the loop that loop.exec runs below.
    QObject::connect(&publisher, &ResultPublisher::Finished, &loop, [&](bool allOk) {
        ok = allOk;
        loop.quit();
    });
    // False means nothing was started, so the event loop is never entered.
    if (!publisher.Publish()) {
        return Fail(ctx, QStringLiteral("publish: nothing to publish"));
    }
    loop.exec();
    ctx.out.flush();
    return ok ? 0 : kPublishFailed;
}

}  // namespace orvanto::cli
