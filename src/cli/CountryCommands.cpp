// Placeholder until the country commands are written.
#include "cli/Commands.h"

namespace orvanto::cli {
int PrefixCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("prefix: not available")); }
int CountryCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("country: not available")); }
int ImportCtyCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("import-cty: not available")); }
}  // namespace orvanto::cli
