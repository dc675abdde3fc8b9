#pragma once

#include "cli/CliContext.h"

namespace orvanto::cli {

// One function per command word; each prints one line per result.
int LocatorCommand(CliContext& ctx);
int BaseCallCommand(CliContext& ctx);
int BandCommand(CliContext& ctx);

}  // namespace orvanto::cli
