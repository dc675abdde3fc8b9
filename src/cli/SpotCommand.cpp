/*
 * Parses one cluster spot line given on the command line and prints its call, frequency, band,
 * time, spotter and remarks, or "not a spot" when the line does not parse.
 */
#include "cli/Commands.h"
#include "cli/Options.h"
#include "log/Bands.h"
#include "net/SpotLine.h"

namespace orvanto::cli {

int SpotCommand(CliContext& ctx) {
    if (!TakeWords(ctx, QStringLiteral("spot"))) {
        return kUsageError;
    }
    if (ctx.args.size() != 1) {
        return Fail(ctx, QStringLiteral("spot: expected one cluster LINE"));
    }
    QString line = ctx.args[0];
    // Only trailing line breaks are chopped, so a line ending in "\r\n" arrives bare.
    while (line.endsWith(u'\n') || line.endsWith(u'\r')) {
        line.chop(1);
    }
    const std::optional<ClusterSpot> spot = ParseSpotLine(line);
    // As the cluster link does: a spot whose frequency is not a number is left out.
    const std::optional<double> kHz = spot ? SpotFrequency(spot->frequencyText) : std::nullopt;
    // A line that is not a spot still exits 0.
    if (!kHz) {
        ctx.out << "not a spot\n";
        return 0;
    }
    ctx.out << "call=" << spot->call << " freq=" << spot->frequencyText
            << " band=" << BandOfFrequency(*kHz).label << " time=" << spot->time
            << " spotter=" << spot->spotter << " remarks=" << spot->remarks << '\n';
    return 0;
}

}  // namespace orvanto::cli
