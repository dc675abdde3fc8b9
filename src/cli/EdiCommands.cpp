/*
 * Implements the EDI commands. export-edi writes one band of an opened contest to an EDI file;
 * import-edi reads an EDI file into a contest's database and header. s5name prints the S5 file
 * name for a call, a start date and a band label; check-edi prints CheckEdi's findings for one
 * file. Option errors exit through Fail with kUsageError, while file errors go through FailWith
 * with their own code.
 */
#include "cli/EdiCommands.h"

#include "app/ContestSession.h"
#include "app/ProgramIdentification.h"
#include "cli/OpenedContest.h"
#include "cli/Options.h"
#include "formats/EdiCheck.h"
#include "formats/EdiFileName.h"
#include "formats/EdiFormat.h"
#include "formats/EdiReader.h"
#include "formats/EdiWriter.h"
#include "log/Contest.h"
#include "platform/IniFile.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace orvanto::cli {

namespace {

// The exit code of a file that could not be written or read as asked.
constexpr int kFileError = 1;

// Works like Fail but with the exit code chosen by the caller, so file errors can exit 1 while the
// message still goes to stderr.
int FailWith(CliContext& ctx, const QString& message, int code) {
    ctx.err << message << Qt::endl;
    return code;
}

}  // namespace

int ExportEdiCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"band", "output"}, {"s5"}, error,
                       {{QStringLiteral("o"), QStringLiteral("output")}})) {
        return Fail(ctx, QStringLiteral("export-edi: ") + error);
    }
    OpenedContest contest;
    QString band;
    if (!OpenContest(ctx, options, contest) || !ResolveBand(ctx, options, contest.session, band)) {
        return kUsageError;
    }
    const ContestSession& session = contest.session;
    const ContestHeader& header = session.Header();
    QString path = options.Value(QStringLiteral("output"));
    // Without -o, the name is proposed from the contest file, the call, the start date and the
    // band. --s5 or the stored EDIS5Filenameing setting picks the S5 form.
    if (path.isEmpty()) {
        IniFile settingsFile(SettingsFilePath());
        const Settings settings(settingsFile);
        const bool s5 =
            options.Has(QStringLiteral("s5")) || settings.Boolean(setting::EDIS5Filenameing);
        path = ProposedEdiFileName(session.CurrentFile(), s5, header.Call, header.DateStart, band);
    }
    // totals starts empty except for the contest type code.
    TContest totals;
    totals.ContestTypeCode = session.Applied().contestTypeCode;
    // ExportEdi gets the contest's data file as a directory and a file name, split here by
    // QFileInfo.
    const QFileInfo table(DataFileOf(session.CurrentFile()));
    const QString failure = ExportEdi(contest.engine, table.absolutePath(), table.fileName(),
                                      totals, header, ProgramIdentification(), band, path);
    if (!failure.isEmpty()) {
        return FailWith(ctx, QStringLiteral("export-edi: ") + failure, kFileError);
    }
    ctx.out << path << '\n';
    return 0;
}

int ImportEdiCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {"delete-existing"}, error)) {
        return Fail(ctx, QStringLiteral("import-edi: ") + error);
    }
    if (options.Positional().size() != 2) {
        return Fail(ctx, QStringLiteral("import-edi: expected a contest file and an EDI file"));
    }
    OpenedContest contest;
    if (!OpenContestFile(ctx, options.Positional()[0], contest)) {
        return kUsageError;
    }
    ContestSession& session = contest.session;
    // The header is copied before the import so that any change the import makes to it can be
    // detected afterwards.
    const ContestHeader before = session.Header();
    const EdiImportResult result =
        ImportEdiFile(options.Positional()[1], session.Header(), contest.database,
                      options.Has(QStringLiteral("delete-existing")));
    // What the file set in the header stays set, also after an error.
    if (session.Header() != before) {
        IniFile file(session.CurrentFile());
        // The header is saved before the import result is looked at, so a failed write is reported
        // even when the import itself failed.
        if (!session.WriteProgramState(file, session.StoredState())) {
            return FailWith(
                ctx, QStringLiteral("import-edi: cannot write %1").arg(session.CurrentFile()),
                kFileError);
        }
    }
    if (!result.Ok()) {
        using Outcome = EdiImportResult::Outcome;
        const bool withLine =
            result.outcome == Outcome::ValueError || result.outcome == Outcome::TableError;
        QString message = result.error;
        if (withLine && result.errorLine > 0) {
            message += QStringLiteral(" (line %1)").arg(result.errorLine);
        }
        // The notes are printed before the error, so they reach stderr ahead of it.
        PrintNotes(ctx, QStringLiteral("import-edi"), result.notes);
        return FailWith(ctx, message, kFileError);
    }
    ctx.out << result.imported << '\n';
    PrintNotes(ctx, QStringLiteral("import-edi"), result.notes);
    return 0;
}

int S5NameCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {}, error)) {
        return Fail(ctx, QStringLiteral("s5name: ") + error);
    }
    if (options.Positional().size() != 3) {
        return Fail(ctx, QStringLiteral("s5name: expected CALL DD.MM.YYYY BANDLABEL"));
    }
    const QStringList& words = options.Positional();
    const QDate start = QDate::fromString(words[1], QStringLiteral("dd.MM.yyyy"));
    if (!start.isValid()) {
        return Fail(ctx, QStringLiteral("s5name: the date is DD.MM.YYYY"));
    }
    ctx.out << S5FileName(words[0], start, words[2]) << '\n';
    return 0;
}

int CheckEdiCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {}, error)) {
        return Fail(ctx, QStringLiteral("check-edi: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("check-edi: expected one EDI file"));
    }
    const QString path = options.Positional().front();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file exits with kUsageError, while a file with findings exits 1.
        return FailWith(ctx, QStringLiteral("check-edi: cannot read %1").arg(path), kUsageError);
    }
    // One byte more than kEdiMaxBytes is read, so an over-long file reaches CheckEdi longer than
    // the limit instead of cut off exactly at it.
    const QList<EdiFinding> findings = CheckEdi(file.read(kEdiMaxBytes + 1));
    for (const EdiFinding& finding : findings) {
        ctx.out << finding.ToString() << '\n';
    }
    if (findings.isEmpty()) {
        ctx.out << "OK\n";
        return 0;
    }
    return 1;
}

}  // namespace orvanto::cli
