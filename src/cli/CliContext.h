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

}  // namespace orvanto::cli
