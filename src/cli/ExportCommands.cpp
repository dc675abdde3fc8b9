/*
 * Implements export-adif, import-adif, export-cabrillo and report. The three band exports share
 * OpenBandExport: it parses CONTEST.vhf with --band and -o/--output, opens the contest, resolves
 * the band and picks the output path. By default that path is a name from a per-command callback,
 * placed beside the contest file. Cabrillo and the report then recount the band through LoadBand,
 * while ADIF exports the log window after SelectBand. Each prints the written path on success;
 * file and database errors exit with kFileError.
 */
#include "cli/ExportCommands.h"

#include "app/ProgramIdentification.h"
#include "cli/OpenedContest.h"
#include "cli/Options.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "formats/AdifReader.h"
#include "formats/AdifWriter.h"
#include "formats/CabrilloWriter.h"
#include "formats/ContestReport.h"
#include "formats/ContestReportBand.h"
#include "formats/ExportText.h"
#include "formats/ReportCountries.h"
#include "log/Bands.h"
#include "log/ContestRules.h"
#include "log/LogTable.h"
#include "platform/ProgramDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace orvanto::cli {

namespace {

// The exit code of a file that could not be read or written.
constexpr int kFileError = 1;

// Used for failures after the arguments were accepted, so these exit 1 rather than kUsageError.
int FileFailure(CliContext& ctx, const QString& command, const QString& message) {
    ctx.err << command << ": " << message << Qt::endl;
    return kFileError;
}

// Parses "CONTEST.vhf [--band LABEL] [-o FILE]", opens the contest and picks the band and
// the output file (by default the one the menu command proposes, from the contest file).
struct BandExport {
    // Keeps the contest open for the whole export; band is the resolved label and output the final
    // path.
    OpenedContest contest;
    QString band;
    QString output;
};

bool OpenBandExport(CliContext& ctx, const QString& command, BandExport& run,
                    const std::function<QString(const OpenedContest&)>& defaultName) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {QStringLiteral("band"), QStringLiteral("output")}, {}, error,
                       {{QStringLiteral("o"), QStringLiteral("output")}})) {
        Fail(ctx, command + QStringLiteral(": ") + error);
        return false;
    }
    if (!OpenContest(ctx, options, run.contest) ||
        !ResolveBand(ctx, options, run.contest.session, run.band)) {
        return false;
    }
    // The callback gives only a file name, which dir().filePath places in the contest file's
    // folder; an explicit --output is used exactly as given.
    const QFileInfo contestFile(options.Positional().front());
    run.output = options.Value(QStringLiteral("output"),
                               contestFile.dir().filePath(defaultName(run.contest)));
    return true;
}

QString WithExtension(const OpenedContest& contest, const char* extension) {
    // completeBaseName keeps every dot but the last, so "cq.vhf" becomes "cq.adi" and "a.b.vhf"
    // becomes "a.b.adi".
    return QFileInfo(contest.session.CurrentFile()).completeBaseName() + QLatin1String(extension);
}

// Recounts the band and reads its QSOs through the band query.
bool LoadBand(CliContext& ctx, const QString& command, BandExport& run, ReportBand& band) {
    // Returns false after reporting a DbError. totals starts empty except for the contest type
    // code, and the table file is the log window's base name plus ".dat".
    OpenedContest& contest = run.contest;
    TContest totals;
    totals.ContestTypeCode = contest.session.Applied().contestTypeCode;
    Query query(contest.engine);
    try {
        band = LoadReportBand(
            totals, BandIndex(run.band), contest.database, query, contest.logWindow.DatabaseName(),
            TableEngine::BaseName(contest.logWindow.TableName()) + QStringLiteral(".dat"),
            RulesForCode(totals.ContestTypeCode), contest.session.Header().LetnicaLicence);
    } catch (const DbError& error) {
        FileFailure(ctx, command, error.Message());
        return false;
    }
    return true;
}

}  // namespace

int ExportAdifCommand(CliContext& ctx) {
    const QString command = QStringLiteral("export-adif");
    BandExport run;
    if (!OpenBandExport(ctx, command, run, [](const OpenedContest& contest) {
            return WithExtension(contest, ".adi");
        })) {
        return kUsageError;
    }
    Table& log = run.contest.logWindow;
    QString error;
    try {
        // SelectBand is inside the try, so a database error from it is reported the same way as
        // ExportAdif's own error text.
        SelectBand(log, run.band);
        const ContestHeader& header = run.contest.session.Header();
        error = ExportAdif(run.output, log, header.ContestName, ProgramIdentification(),
                           AdifSentExchange(header));
    } catch (const DbError& failure) {
        error = failure.Message();
    }
    if (!error.isEmpty()) {
        return FileFailure(ctx, command, error);
    }
    ctx.out << run.output << '\n';
    return 0;
}

int ImportAdifCommand(CliContext& ctx) {
    const QString command = QStringLiteral("import-adif");
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {}, error)) {
        return Fail(ctx, command + QStringLiteral(": ") + error);
    }
    if (options.Positional().size() != 2) {
        return Fail(ctx, command + QStringLiteral(": expected a contest file and an ADIF file"));
    }
    const QString adifFile = options.Positional()[1];
    // The ADIF file is checked before the contest is opened.
    if (!QFileInfo(adifFile).isFile()) {
        return Fail(ctx, command + QStringLiteral(": no file %1").arg(adifFile));
    }
    OpenedContest contest;
    if (!OpenContestFile(ctx, options.Positional()[0], contest)) {
        return kUsageError;
    }
    const AdifImportResult result =
        ImportAdifFile(adifFile, contest.logWindow, contest.session.Header());
    if (!result.Ok()) {
        return FileFailure(ctx, command, result.error);
    }
    ctx.out << result.imported << '\n';
    // The notes go to stderr after the count, so stdout holds only the number of imported QSOs.
    PrintNotes(ctx, command, result.notes);
    return 0;
}

int ExportCabrilloCommand(CliContext& ctx) {
    const QString command = QStringLiteral("export-cabrillo");
    BandExport run;
    if (!OpenBandExport(ctx, command, run, [](const OpenedContest& contest) {
            return CabrilloFileName(contest.session.Header().Call);
        })) {
        return kUsageError;
    }
    ReportBand band;
    if (!LoadBand(ctx, command, run, band)) {
        return kFileError;
    }
    const QString error =
        ExportCabrillo(run.output, run.contest.session.Header(), BandIndex(run.band), band.totals,
                       band.qsos, ProgramIdentification());
    if (!error.isEmpty()) {
        return FileFailure(ctx, command, error);
    }
    ctx.out << run.output << '\n';
    return 0;
}

// Writes the contest report of one band, by default to a .rep file named after the contest file.
int ReportCommand(CliContext& ctx) {
    const QString command = QStringLiteral("report");
    BandExport run;
    if (!OpenBandExport(ctx, command, run, [](const OpenedContest& contest) {
            return WithExtension(contest, ".rep");
        })) {
        return kUsageError;
    }
    ReportBand band;
    if (!LoadBand(ctx, command, run, band)) {
        return kFileError;
    }

    const ReportCountries countries(run.contest.engine, ProgramDirectory());
    // A missing country table does not stop the report; the warning says countries are shown by
    // call prefix instead.
    if (!countries.Problem().isEmpty()) {
        ctx.err << command << ": no country table (" << countries.Problem()
                << "); countries are shown by call prefix" << Qt::endl;
    }

    const ContestReportText report = ContestReportLines(ContestReportInput{
        .header = run.contest.session.Header(),
        .bandIndex = BandIndex(run.band),
        .totals = band.totals,
        .qsos = band.qsos,
        .identification = ProgramIdentification(),
        .basePrefix = countries.Lookup(),
    });
    // The file is written before report.error is checked, so a report with an error still leaves
    // its lines on disk and exits with kFileError.
    const QString error = WriteExportFile(run.output, report.lines);
    if (!error.isEmpty()) {
        return FileFailure(ctx, command, error);
    }
    if (!report.error.isEmpty()) {
        return FileFailure(ctx, command, report.error);
    }
    ctx.out << run.output << '\n';
    return 0;
}

}  // namespace orvanto::cli
