/*
 * Implements commands on the program directory's reference library. Three imports differ only in
 * the reader they hand to RunImport, and search combines the library with one contest log through
 * PartialCallSearch. Each command builds a TableEngine on the temporary directory and opens its
 * tables on it, turning a DbError thrown there into a one-line failure. An import prints the
 * number of records; search prints the matching entries and then fixed key=value lines for the
 * dupe state, the found call and its info, the band masks and the locators.
 */
#include "cli/Commands.h"
#include "cli/Options.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Bands.h"
#include "log/LogTable.h"
#include "platform/ProgramDirectory.h"
#include "reference/BandMask.h"
#include "reference/LibraryImport.h"
#include "reference/PartialCallSearch.h"
#include "reference/ReferenceLibrary.h"

#include <QFileInfo>
#include <functional>

namespace orvanto::cli {

namespace {

using Import = std::function<LibraryImportResult(Table&, const QString&)>;

// The exit code of an import that failed on its file or the library table.
constexpr int kImportFailed = 1;

// The code Fail returns is dropped, so a failure after the arguments were accepted always exits
// with kImportFailed.
int FailImport(CliContext& ctx, const QString& message) {
    Fail(ctx, message);
    return kImportFailed;
}

// Fills the program directory's library from the file and prints the number of records.
int RunImport(CliContext& ctx, const char* command, const Import& import) {
    const QString name = QString::fromLatin1(command);
    Options options;
    QString parseError;
    if (!options.Parse(ctx.args, {}, {}, parseError)) {
        return Fail(ctx, name + QStringLiteral(": ") + parseError);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, name + QStringLiteral(": expected one file"));
    }
    // Opening and importing may throw DbError; the engine and tables live inside the try, so they
    // are destroyed before the catch prints the message.
    try {
        TableEngine engine(TempDirectory());
        Table library(engine);
        OpenLibraryTable(library, ProgramDirectory());
        const LibraryImportResult result = import(library, options.Positional().front());
        if (!result.Ok()) {
            QString message = name + QStringLiteral(": ") + result.error;
            // When records were already written before the failure, their count is added, e.g.
            // "... (1200 records written)".
            if (result.replaced) {
                message += QStringLiteral(" (%1 records written)").arg(result.records);
            }
            return FailImport(ctx, message);
        }
        ctx.out << result.records << '\n';
        return 0;
    } catch (const DbError& error) {
        return FailImport(ctx, name + QStringLiteral(": ") + error.Message());
    }
}

struct SearchArguments {
    QString text;
    QString log;
    // The band used when --band is absent; mode stays empty and the serial number 0 when not
    // given.
    QString band = QStringLiteral("3,5 MHz");
    QString mode;
    int number = 0;
};

// Reads TEXT --log LOG [--band LABEL] [--mode MODE] [--number N]; an error text on bad input.
QString ParseSearchArguments(const QStringList& args, SearchArguments& parsed) {
    Options options;
    QString error;
    if (!options.Parse(args, {"log", "band", "mode", "number"}, {}, error)) {
        return error;
    }
    if (options.Positional().isEmpty()) {
        return QStringLiteral("expected a text to search for");
    }
    if (options.Positional().size() > 1) {
        return QStringLiteral("expected one text to search for");
    }
    parsed.text = options.Positional().front().toUpper();
    parsed.log = options.Value(QStringLiteral("log"));
    if (options.Has(QStringLiteral("band"))) {
        parsed.band = options.Value(QStringLiteral("band"));
        // BandIndex gives 0 for a label it does not know; any other result accepts the label as
        // typed.
        if (BandIndex(parsed.band) == 0) {
            return QStringLiteral("unknown band \"%1\"").arg(parsed.band);
        }
    }
    parsed.mode = options.Value(QStringLiteral("mode")).toUpper();
    if (options.Has(QStringLiteral("number"))) {
        const QString value = options.Value(QStringLiteral("number"));
        bool ok = false;
        parsed.number = value.toInt(&ok);
        // A negative or non-numeric serial is refused; 0 is allowed and equals the default.
        if (!ok || parsed.number < 0) {
            return QStringLiteral("not a serial number: \"%1\"").arg(value);
        }
    }
    // --log is checked last, so a bad band or serial number is reported before a missing log.
    if (parsed.log.isEmpty()) {
        return QStringLiteral("expected --log with the log's .dat (or .vhf) file");
    }
    return {};
}

}  // namespace

int ImportLibraryCommand(CliContext& ctx) {
    return RunImport(ctx, "import-library", [](Table& library, const QString& path) {
        return ImportLibraryVhf(library, path);
    });
}

int ImportExCommand(CliContext& ctx) {
    return RunImport(ctx, "import-ex", [](Table& library, const QString& path) {
        return ImportExchangeList(library, path);
    });
}

int ImportScpCommand(CliContext& ctx) {
    return RunImport(ctx, "import-scp", [](Table& library, const QString& path) {
        return ImportSuperCheckPartial(library, path);
    });
}

int SearchCommand(CliContext& ctx) {
    SearchArguments args;
    if (const QString error = ParseSearchArguments(ctx.args, args); !error.isEmpty()) {
        return Fail(ctx, QStringLiteral("search: ") + error);
    }
    // The log table sits beside its contest file under the same name.
    QFileInfo logFile(args.log);
    const QString directory = logFile.absolutePath();
    const QString table = logFile.completeBaseName();
    const QString suffix = logFile.suffix().toLower();
    // The suffix is lower-cased, so ".DAT" and ".VHF" are accepted too.
    if (suffix != QLatin1String("dat") && suffix != QLatin1String("vhf")) {
        return Fail(
            ctx,
            QStringLiteral("search: not a log (.dat) or contest file (.vhf): %1").arg(args.log));
    }
    try {
        TableEngine engine(TempDirectory());
        // Tested before opening, so the message can name the data file path that was expected.
        if (!engine.Exists(directory, table)) {
            return Fail(ctx, QStringLiteral("search: no log table %1")
                                 .arg(TableEngine::DataFile(directory, table)));
        }
        Table log(engine);
        const LogOpenResult opened = OpenLogTable(log, directory, table);
        if (!opened.opened) {
            return Fail(ctx, QStringLiteral("search: cannot open the log: %1").arg(opened.message));
        }
        Table library(engine);
        OpenLibraryTable(library, ProgramDirectory());

        // Both data sets are attached before SearchCall, which takes the upper-cased text, band
        // label, serial number and mode.
        PartialCallSearch search;
        search.SetLibDataSet(&library);
        search.SetLogDataSet(&log);
        search.SetShown(true);
        search.SearchCall(args.text, args.band, args.number, args.mode);

        for (int i = 0; i < search.ResultCount(); ++i) {
            ctx.out << search.ResultEntry(i) << '\n';
        }
        // The summary lines follow the entries even when nothing matched; dupe prints as 1 or 0.
        ctx.out << "dupe=" << (search.IsDupe() ? 1 : 0) << " sent=" << search.DupeSentNumber()
                << " rcvd=" << search.DupeReceivedNumber() << '\n'
                << "found=" << search.FoundCall() << '\n'
                << "info=" << search.FoundInfo() << '\n'
                << "qrv=" << BandMaskText(search.QrvMask()) << '\n'
                << "worked=" << BandMaskText(search.WorkedMask()) << '\n'
                << "locators=" << search.Locators().join(u',') << '\n';
        return 0;
    } catch (const DbError& error) {
        return Fail(ctx, QStringLiteral("search: ") + error.Message());
    }
}

}  // namespace orvanto::cli
