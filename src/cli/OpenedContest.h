#pragma once

#include "app/ContestSession.h"
#include "cli/CliContext.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "platform/ProgramDirectory.h"

#include <QString>

namespace orvanto::cli {

class Options;

// A contest log opened as the program opens it: the three table objects and the session.
struct OpenedContest {
    TableEngine engine{TempDirectory()};
    Table database{engine};
    Table logWindow{engine};
    Table partialCall{engine};
    ContestSession session{engine, LogTables{database, logWindow, partialCall}};
};

// Opens the contest file named by the only positional argument; false after a message. The
// message of a log that opens all the same (a repair, a header value taken as 0) goes to stderr.
bool OpenContest(CliContext& ctx, const Options& options, OpenedContest& contest);
// The same for a contest file given by its path.
bool OpenContestFile(CliContext& ctx, const QString& path, OpenedContest& contest);

// The band of a command: --band, else the contest file's active band; false after a message.
bool ResolveBand(CliContext& ctx, const Options& options, const ContestSession& session,
                 QString& band);

}  // namespace orvanto::cli
