/*
 * Shared steps for commands that work on one contest file: opening it through the session of an
 * OpenedContest, and choosing the band a command acts on. Every failure is reported through Fail
 * before false is returned.
 */
#include "cli/OpenedContest.h"

#include "cli/Options.h"

#include <QFileInfo>

namespace orvanto::cli {

bool ResolveBand(CliContext& ctx, const Options& options, const ContestSession& session,
                 QString& band) {
    const QStringList& bands = session.Applied().bands;
    if (options.Has(QStringLiteral("band"))) {
        band = options.Value(QStringLiteral("band"));
        // The label must match one of the contest's bands exactly, including case.
        if (!bands.contains(band)) {
            Fail(ctx, QStringLiteral("band \"%1\" is not a band of this contest").arg(band));
            return false;
        }
        return true;
    }
    if (bands.isEmpty()) {
        Fail(ctx, QStringLiteral("the contest has no band"));
        return false;
    }
    // The stored active band is an index into the band list; an index out of range falls back to
    // the first band, e.g. index 5 with three bands gives bands[0].
    band = bands.value(session.StoredState().activeBand, bands.front());
    return true;
}

bool OpenContestFile(CliContext& ctx, const QString& path, OpenedContest& contest) {
    // Checked first, so a missing path gets its own message instead of whatever Open would report.
    if (!QFileInfo(path).isFile()) {
        Fail(ctx, QStringLiteral("no contest file %1").arg(path));
        return false;
    }
    const auto outcome = contest.session.Open(path);
    if (!outcome.ok) {
        Fail(ctx, outcome.message);
        return false;
    }
    // What opening repaired or replaced is said, and the command goes on.
    if (!outcome.message.isEmpty()) {
        ctx.err << outcome.message << Qt::endl;
    }
    return true;
}

bool OpenContest(CliContext& ctx, const Options& options, OpenedContest& contest) {
    if (options.Positional().size() != 1) {
        Fail(ctx, QStringLiteral("expected one contest file"));
        return false;
    }
    return OpenContestFile(ctx, options.Positional().front(), contest);
}

}  // namespace orvanto::cli
