/*
 * Implements the callsign commands prefix and country, and the import of the country file. prefix
 * and country share CallArgument: it requires exactly one argument after TakeWords and a callsign
 * made of A-Z, 0-9 and '/' once trimmed and upper-cased. country makes sure the country table
 * exists in the program directory, opens it and prints the call's base prefix.
 */
#include "cli/Commands.h"
#include "cli/Options.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "platform/ProgramDirectory.h"
#include "reference/CountryTable.h"
#include "reference/CtyImport.h"
#include "reference/PrefixSplit.h"

#include <algorithm>

namespace orvanto::cli {

namespace {

// The exit code of an import that failed on its file or the country table.
constexpr int kImportFailed = 1;

// Only upper-case letters, digits and '/' pass, so the call must already be upper-cased; an empty
// text is refused.
bool IsCallsign(const QString& call) {
    return !call.isEmpty() && std::all_of(call.begin(), call.end(), [](QChar ch) {
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'/';
    });
}

// The one call argument in upper case; empty after reporting a fault.
QString CallArgument(CliContext& ctx, const char* command, int& exitCode) {
    const QString name = QLatin1String(command);
    // When TakeWords returns false, only the exit code is set here.
    if (!TakeWords(ctx, name)) {
        exitCode = kUsageError;
        return {};
    }
    if (ctx.args.size() != 1) {
        exitCode = Fail(ctx, QStringLiteral("%1: expected one call").arg(name));
        return {};
    }
    const QString call = ctx.args[0].trimmed().toUpper();
    if (!IsCallsign(call)) {
        exitCode = Fail(ctx, QStringLiteral("%1: not a callsign: \"%2\"").arg(name, ctx.args[0]));
        return {};
    }
    return call;
}

}  // namespace

int PrefixCommand(CliContext& ctx) {
    int exitCode = 0;
    const QString call = CallArgument(ctx, "prefix", exitCode);
    // An empty call always comes with exitCode set, because IsCallsign refuses empty text.
    if (call.isEmpty()) {
        return exitCode;
    }
    const PrefixSplit split = SplitPrefix(call);
    ctx.out << split.prefix << '\t' << split.areaDigit << '\t' << split.suffix << '\n';
    return 0;
}

int CountryCommand(CliContext& ctx) {
    int exitCode = 0;
    const QString call = CallArgument(ctx, "country", exitCode);
    if (call.isEmpty()) {
        return exitCode;
    }
    const QString directory = ProgramDirectory();
    TableEngine engine(TempDirectory());
    const CtyImportResult ensured = EnsureCountryTable(engine, directory);
    if (!ensured.Ok()) {
        return Fail(ctx, QStringLiteral("country: ") + ensured.error);
    }
    try {
        CountryTable countries(engine);
        countries.Open(directory);
        ctx.out << countries.BasePrefix(call) << '\n';
    } catch (const DbError& error) {
        return Fail(ctx, QStringLiteral("country: ") + error.Message());
    }
    return 0;
}

int ImportCtyCommand(CliContext& ctx) {
    if (!TakeWords(ctx, QStringLiteral("import-cty"))) {
        return kUsageError;
    }
    if (ctx.args.size() != 1) {
        return Fail(ctx, QStringLiteral("import-cty: expected one country file"));
    }
    TableEngine engine(TempDirectory());
    const CtyImportResult result = ImportCty(engine, ctx.args[0], ProgramDirectory());
    if (!result.Ok()) {
        // The message goes out through Fail, but the exit code is kImportFailed (1), not 2.
        Fail(ctx, QStringLiteral("import-cty: ") + result.error);
        return kImportFailed;
    }
    ctx.out << result.records << '\n';
    return 0;
}

}  // namespace orvanto::cli
