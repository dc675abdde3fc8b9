#pragma once

#include <QStringList>
#include <QTextStream>

namespace orvanto {
class Table;
struct StatisticsInput;
}  // namespace orvanto

namespace orvanto::cli {

// What the orvanto-cli program lends its commands beyond Qt Core; each may be missing.
struct CliServices {
    // Draws the statistics of a band as PNG files into a folder (stats --png): an error text,
    // empty when done; written lists the files. Arguments: the statistics' input, the prefix
    // table, the program directory, the folder.
    QString (*writeStatisticsPictures)(const StatisticsInput& input, Table& prefixTable,
                                       const QString& programDirectory, const QString& folder,
                                       QStringList& written) = nullptr;
};

// What a command gets: its arguments (after the command word) and the two output streams.
struct CliContext {
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    const CliServices& services;
};

// The exit code of bad arguments or bad input.
inline constexpr int kUsageError = 2;

// Writes the one-line message to stderr and returns kUsageError.
int Fail(CliContext& ctx, const QString& message);

// What an import that went through tells besides its count (values cut, records refused), one
// line each on stderr behind the command word, so the count stays the one line of the output.
void PrintNotes(CliContext& ctx, const QString& command, const QStringList& notes);

}  // namespace orvanto::cli
