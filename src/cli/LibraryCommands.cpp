// Placeholder until the library and search commands are written.
#include "cli/Commands.h"

namespace orvanto::cli {
int ImportLibraryCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("not available")); }
int ImportExCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("not available")); }
int ImportScpCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("not available")); }
int SearchCommand(CliContext& ctx) { return Fail(ctx, QStringLiteral("not available")); }
}  // namespace orvanto::cli
