/*
 * Declares the entry point of each orvanto-cli command word. Each takes a CliContext holding the
 * arguments after the command word and the two output streams, and returns the process exit code;
 * bad arguments give kUsageError.
 */
#pragma once

#include "cli/CliContext.h"

namespace orvanto::cli {

// One function per command word; each prints one line per result.
int LocatorCommand(CliContext& ctx);
int BaseCallCommand(CliContext& ctx);
int BandCommand(CliContext& ctx);

int PrefixCommand(CliContext& ctx);
int CountryCommand(CliContext& ctx);
int ImportCtyCommand(CliContext& ctx);

int ImportLibraryCommand(CliContext& ctx);
int ImportExCommand(CliContext& ctx);
int ImportScpCommand(CliContext& ctx);
int SearchCommand(CliContext& ctx);

int NewCommand(CliContext& ctx);
int PostCommand(CliContext& ctx);
int ScoreCommand(CliContext& ctx);
int ListCommand(CliContext& ctx);
int CheckCommand(CliContext& ctx);
int StatsCommand(CliContext& ctx);

int RigCommand(CliContext& ctx);
int CwCommand(CliContext& ctx);
int SpotCommand(CliContext& ctx);
int LanCommand(CliContext& ctx);

int PublishCommand(CliContext& ctx);

}  // namespace orvanto::cli
