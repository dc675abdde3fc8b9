#pragma once

#include <QStringList>
#include <QTextStream>

namespace orvanto::cli {

// What a command gets: its arguments (after the command word) and the two output streams.
struct CliContext {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
};

// The exit code of bad arguments or bad input.
inline constexpr int kUsageError = 2;

// Writes the one-line message to stderr and returns kUsageError.
int Fail(CliContext& ctx, const QString& message);

// What an import that went through tells besides its count (values cut, records refused), one
// line each on stderr behind the command word, so the count stays the one line of the output.
void PrintNotes(CliContext& ctx, const QString& command, const QStringList& notes);

}  // namespace orvanto::cli
