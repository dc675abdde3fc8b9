/*
 * Prints per-band contest statistics: distance classes, hourly rates, azimuth, prefixes and worked
 * squares, and with --png also writes pictures through a service the host program supplies.
 * StatsCommand opens the contest, picks a band with PickBand, loads and sorts that band's QSOs
 * with LoadBandQsos, adds the own locator, antenna angle and a prefix lookup, and hands the whole
 * StatisticsInput to ComputeBandStatistics; the Print functions only format its result. A database
 * failure, an empty band or a failed picture ends with exit code 1, while option, contest and band
 * problems return kUsageError.
 */
#include "cli/Commands.h"
#include "cli/OpenedContest.h"
#include "cli/Options.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "formats/ContestReportBand.h"
#include "formats/ReportCountries.h"
#include "log/Bands.h"
#include "log/ContestRules.h"
#include "log/MemoryTables.h"
#include "platform/IniFile.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"
#include "reference/BandStatistics.h"

#include <QDir>

namespace orvanto::cli {

namespace {

// Exit code for a database failure, an empty band or a picture that could not be written.
constexpr int kFileError = 1;

// The band's QSOs and point sum, recounted as the report does.
bool LoadBandQsos(CliContext& ctx, OpenedContest& contest, const QString& band,
                  StatisticsInput& input) {
    // A fresh TContest carries only the contest type code; LoadReportBand fills its totals, of
    // which only PointSum is kept.
    TContest totals;
    totals.ContestTypeCode = contest.session.Applied().contestTypeCode;
    Query query(contest.engine);
    try {
        ReportBand loaded = LoadReportBand(
            totals, BandIndex(band), contest.database, query, contest.logWindow.DatabaseName(),
            TableEngine::BaseName(contest.logWindow.TableName()) + QStringLiteral(".dat"),
            RulesForCode(totals.ContestTypeCode), contest.session.Header().LetnicaLicence);
        input.bandPointSum = loaded.totals.PointSum;
        input.qsos = std::move(loaded.qsos);
    } catch (const DbError& error) {
        ctx.err << "stats: " << error.Message() << Qt::endl;
        return false;
    }
    // The sort is stable, so QSOs with equal sent numbers keep their loaded order: sent numbers 3,
    // 1, 3 become 1, 3, 3 with the two 3s as loaded.
    std::stable_sort(input.qsos.begin(), input.qsos.end(),
                     [](const QsoRecord& a, const QsoRecord& b) {
                         return a.Sent_QSO_number < b.Sent_QSO_number;
                     });
    return true;
}

// --band, else the contest file's active band, else the first band with QSOs.
bool PickBand(CliContext& ctx, const Options& options, OpenedContest& contest, QString& band) {
    const QStringList& bands = contest.session.Applied().bands;
    const int active = contest.session.StoredState().activeBand;
    // With --band given or a stored active band inside the band list, ResolveBand decides; only
    // otherwise are the bands probed.
    if (options.Has(QStringLiteral("band")) || (active >= 0 && active < bands.size())) {
        return ResolveBand(ctx, options, contest.session, band);
    }
    // Each band is loaded in turn until one has a QSO; a band whose load fails prints its error to
    // stderr and is skipped rather than ending the command.
    for (const QString& label : bands) {
        StatisticsInput probe;
        if (LoadBandQsos(ctx, contest, label, probe) && !probe.qsos.empty()) {
            band = label;
            return true;
        }
    }
    // No band has a QSO: ResolveBand chooses, and StatsCommand then reports that band as empty.
    return ResolveBand(ctx, options, contest.session, band);
}

QString Joined(const QStringList& cells) {
    return cells.join(u'\t');
}

void PrintDistances(QTextStream& out, const DistanceClasses& classes) {
    out << "QSOs/QRB\n" << classes.title << '\n';
    // Distance classes are printed from the last index down to 0.
    for (int i = DistanceClasses::kCount - 1; i >= 0; --i) {
        out << DistanceClasses::Names()[static_cast<size_t>(i)] << ' '
            << classes.counts[static_cast<size_t>(i)] << '\n';
    }
}

void PrintHours(QTextStream& out, const HourStatistics& hours) {
    out << "QSO/h, Points/h, Cumulative QSO/h, Cumulative PTS/h\n";
    out << Joined({QStringLiteral("hour"), QStringLiteral("QSO/h"), QStringLiteral("Points/h"),
                   QStringLiteral("Cumulative QSO/h"), QStringLiteral("Cumulative PTS/h")})
        << '\n';
    for (const HourBar& bar : hours.bars) {
        out << Joined({QString::number(bar.hour), QString::number(bar.qsos),
                       QString::number(bar.points), QString::number(bar.cumulativeQsos),
                       QString::number(bar.cumulativePoints)})
            << '\n';
    }
}

void PrintAzimuth(QTextStream& out, const AzimuthStatistics& s) {
    out << "Statistics by Azimuth\n";
    out << "(QRB/QTF)/Sum points(%)\n";
    out << "Scale:\n";
    out << "- max = " << s.scaleMax << "%\n";
    out << "- mid = " << QString::number(s.scaleMid) << "%\n";
    out << "- min = " << s.scaleMin << "%\n";
    out << "Antena angle = " << s.antennaAngle << QStringLiteral("°") << '\n';
    // Three QTF maxima, printed as 1 to 3.
    for (int k = 0; k < 3; ++k) {
        const QtfMaxTexts t = s.Texts(k);
        out << "QTF max " << (k + 1) << " = " << t.bearing << '\n';
        out << t.ptsIn << " = " << t.share << '\n';
        out << "Average QRB = " << t.averageQrb << '\n';
        out << "QSOs = " << t.qsos << '\n';
    }
}

void PrintPrefixes(QTextStream& out, const std::vector<PrefixRow>& rows) {
    out << "QSO's by prefix\n";
    QStringList header{QStringLiteral("Prefix")};
    // One header column per digit 0 to 9, followed by each row's area counts in stored order.
    for (int digit = 0; digit <= 9; ++digit) {
        header << QString::number(digit);
    }
    header << QStringLiteral("sum") << QStringLiteral("pts") << QStringLiteral("% pts");
    out << Joined(header) << '\n';
    for (const PrefixRow& row : rows) {
        QStringList cells{row.prefix};
        for (int count : row.areas) {
            cells << QString::number(count);
        }
        cells << QString::number(row.sum) << QString::number(row.points)
              << QString::number(row.percentPoints);
        out << Joined(cells) << '\n';
    }
    // The number of prefix rows is what DxccWorkedText reports.
    out << DxccWorkedText(static_cast<int>(rows.size())) << '\n';
}

void PrintSquares(QTextStream& out, const WorkedSquares& squares) {
    out << "Worked UL Fields\n";
    for (const WorkedSquare& square : squares.squares) {
        out << square.square << ' ' << square.qsos << '\n';
    }
    out << squares.LocatorCountText() << '\n';
}

}  // namespace

int StatsCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {QStringLiteral("band"), QStringLiteral("png")}, {}, error)) {
        return Fail(ctx, QStringLiteral("stats: ") + error);
    }
    OpenedContest contest;
    if (!OpenContest(ctx, options, contest)) {
        // OpenContest and PickBand report their own problems; only the exit code is returned here.
        return kUsageError;
    }
    QString band;
    if (!PickBand(ctx, options, contest, band)) {
        return kUsageError;
    }
    StatisticsInput input;
    if (!LoadBandQsos(ctx, contest, band, input)) {
        return kFileError;
    }
    // A band without QSOs stops before any statistics are computed.
    if (input.qsos.empty()) {
        ctx.err << "stats: no QSO on " << band << Qt::endl;
        return kFileError;
    }
    input.ownLocator = contest.session.Header().WWL_sent;
    // The antenna angle comes from Orvanto.ini in the program directory, passed through
    // UsableAntennaAngle.
    IniFile settingsFile(ProgramDirectory() + QStringLiteral("Orvanto.ini"));
    input.antennaAngle =
        UsableAntennaAngle(Settings(settingsFile).Integer(setting::AntennaAngle));
    const ReportCountries countries(contest.engine, ProgramDirectory());
    // A missing country table is only a warning: the statistics still run, with prefixes taken
    // from the calls.
    if (!countries.Problem().isEmpty()) {
        ctx.err << "stats: no country table (" << countries.Problem()
                << "); prefixes are the calls' own" << Qt::endl;
    }
    input.basePrefix = countries.Lookup();
    const BandStatistics statistics = ComputeBandStatistics(input);

    ctx.out << "Band " << band << '\n';
    PrintDistances(ctx.out, statistics.distances);
    PrintHours(ctx.out, statistics.hours);
    PrintAzimuth(ctx.out, statistics.azimuth);
    PrintPrefixes(ctx.out, statistics.prefixes);
    PrintSquares(ctx.out, statistics.squares);

    // The text report is already written, so a picture failure still leaves it complete on stdout.
    if (options.Has(QStringLiteral("png"))) {
        // Without a picture writer among the services, --png fails after the text report.
        if (ctx.services.writeStatisticsPictures == nullptr) {
            return Fail(ctx, QStringLiteral("stats: this program cannot draw pictures"));
        }
        Table prefixes(contest.engine);
        QStringList written;
        QString problem;
        try {
            // The prefix counts go into an in-memory table ordered by the ByPrefix index, which
            // the picture writer receives with the input.
            OpenMemoryTable(prefixes, kPrefixTableName, PrefixCountFields(), PrefixCountIndexes());
            prefixes.SetIndexName(QStringLiteral("ByPrefix"));
            problem = ctx.services.writeStatisticsPictures(
                input, prefixes, ProgramDirectory(), options.Value(QStringLiteral("png")), written);
        } catch (const DbError& failure) {
            problem = failure.Message();
        }
        // Files already written are listed even when a later one failed.
        for (const QString& file : written) {
            ctx.out << "Picture " << QDir::toNativeSeparators(file) << '\n';
        }
        if (!problem.isEmpty()) {
            // stdout is flushed first so the list of written pictures comes out ahead of the
            // error.
            ctx.out.flush();
            ctx.err << "stats: " << problem << Qt::endl;
            return kFileError;
        }
    }
    return 0;
}

}  // namespace orvanto::cli
