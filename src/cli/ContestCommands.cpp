/*
 * Implements the contest-file commands new, score, list, check and post. Each parses its options
 * first, then opens the contest and prints its results to stdout. post opens the file in a full
 * Program rather than an OpenedContest, so the QSO goes through the same EntryLine the program
 * uses. Option errors go through Fail and exit with kUsageError. new fills its header between
 * StartNew and FinishNew. score, list and post pick their band with ResolveBand after the file is
 * open.
 */
#include "app/ContestSession.h"
#include "app/Program.h"
#include "cli/Commands.h"
#include "cli/OpenedContest.h"
#include "cli/Options.h"
#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "log/Bands.h"
#include "log/Contest.h"
#include "log/EntryLine.h"
#include "log/Locator.h"
#include "log/LogStore.h"
#include "log/LogTable.h"
#include "log/Posting.h"
#include "log/QsoRecord.h"
#include "log/Score.h"
#include "platform/IniFile.h"
#include "platform/ProgramDirectory.h"
#include "platform/Settings.h"

#include <QFileInfo>

namespace orvanto::cli {

namespace {

// Only the DD.MM.YYYY form that the error messages ask for is accepted; text that does not match
// gives an invalid QDate, which callers test with isValid.
QDate ParseDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

// Creates a contest file from one positional path. --call, --contest and a usable --wwl are
// required; --year, --start, --end and repeated --band are optional. --force is passed on to
// StartNew. The header is filled only after StartNew succeeds, and FinishNew then writes it.
int NewCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"call", "wwl", "contest", "year", "start", "end", "band"},
                       {"force"}, error)) {
        return Fail(ctx, QStringLiteral("new: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("new: expected one contest file"));
    }
    const QString path = options.Positional().front();
    // The call and locator are upper-cased before IsUsableLocator sees them, so lower-case input
    // is accepted.
    const QString call = options.Value(QStringLiteral("call")).toUpper();
    const QString wwl = options.Value(QStringLiteral("wwl")).toUpper();
    const QString name = options.Value(QStringLiteral("contest"));
    if (call.isEmpty() || name.isEmpty() || !IsUsableLocator(wwl)) {
        return Fail(ctx, QStringLiteral("new: --call, --contest and a six-character --wwl are "
                                        "required"));
    }
    // An empty --year is accepted and stored empty. Otherwise it must parse as a non-negative
    // number of at most two characters and is zero-padded, so "7" becomes "07".
    QString year = options.Value(QStringLiteral("year"));
    bool yearOk = year.isEmpty();
    if (!year.isEmpty()) {
        const int value = year.toInt(&yearOk);
        yearOk = yearOk && year.size() <= 2 && value >= 0;
        year = year.rightJustified(2, u'0');
    }
    // Without --start the contest starts today; without --end it ends on its start date, so a
    // one-day contest needs neither option.
    const QDate start = options.Has(QStringLiteral("start"))
                            ? ParseDate(options.Value(QStringLiteral("start")))
                            : QDate::currentDate();
    const QDate end = options.Has(QStringLiteral("end"))
                          ? ParseDate(options.Value(QStringLiteral("end")))
                          : start;
    if (!yearOk || !start.isValid() || !end.isValid()) {
        return Fail(ctx, QStringLiteral("new: --year takes two digits, dates DD.MM.YYYY"));
    }
    QStringList bands = options.Values(QStringLiteral("band"));
    // With no --band the contest gets the 3,5 MHz band only.
    if (bands.isEmpty()) {
        bands << QStringLiteral("3,5 MHz");
    }
    for (const QString& band : bands) {
        // BandIndex gives 0 for a label it does not know, so every label is checked before any
        // file is created.
        if (BandIndex(band) == 0) {
            return Fail(ctx, QStringLiteral("new: unknown band \"%1\"").arg(band));
        }
    }

    OpenedContest contest;
    IniFile settingsFile(SettingsFilePath());
    const Settings settings(settingsFile);
    auto outcome =
        contest.session.StartNew(path, options.Has(QStringLiteral("force")),
                                 settings.Boolean(setting::LoadDefaults), DefaultsFilePath());
    if (!outcome.ok) {
        // The --force hint is added only when the path already exists.
        return Fail(ctx,
                    QStringLiteral("new: ") + outcome.message +
                        (QFileInfo::exists(path) ? QStringLiteral(" (use --force)") : QString()));
    }
    // The header starts from the one StartNew left in the session, so fields not set here keep
    // those values.
    ContestHeader header = contest.session.Header();
    header.ContestName = name;
    header.Call = call;
    header.WWL_sent = wwl;
    header.LetnicaLicence = year;
    header.DateStart = start;
    header.DateEnd = end;
    // Bands run from 1 to kBandCount. A band's flag is true exactly when its label was given, so
    // every band that was not asked for is switched off.
    for (int index = 1; index <= kBandCount; ++index) {
        header.Band(index).Band = bands.contains(BandLabel(index));
    }
    outcome = contest.session.FinishNew(path, header);
    if (!outcome.ok) {
        return Fail(ctx, QStringLiteral("new: ") + outcome.message);
    }
    ctx.out << "created " << path << '\n';
    return 0;
}

// Prints one score line for one band. A fresh TContest carries only the contest type code;
// RecalculateBand recounts it over the database after SelectBand narrows that same database to the
// band, and ScoreLineText formats the result.
int ScoreCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"band"}, {}, error)) {
        return Fail(ctx, QStringLiteral("score: ") + error);
    }
    OpenedContest contest;
    QString band;
    // OpenContest and ResolveBand report their own faults, so only the exit code is returned here.
    if (!OpenContest(ctx, options, contest) || !ResolveBand(ctx, options, contest.session, band)) {
        return kUsageError;
    }
    TContest totals;
    totals.ContestTypeCode = contest.session.Applied().contestTypeCode;
    const int bandIndex = BandIndex(band);
    SelectBand(contest.database, band);
    RecalculateBand(totals, bandIndex, &contest.database, RulesForCode(totals.ContestTypeCode),
                    contest.session.Header().LetnicaLicence, std::nullopt);
    ctx.out << ScoreLineText(totals, bandIndex) << '\n';
    return 0;
}

// Prints the log window as tab-separated text: one row of field names, then one row per record of
// the chosen band, with the values in field order.
int ListCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {"band"}, {}, error)) {
        return Fail(ctx, QStringLiteral("list: ") + error);
    }
    OpenedContest contest;
    QString band;
    if (!OpenContest(ctx, options, contest) || !ResolveBand(ctx, options, contest.session, band)) {
        return kUsageError;
    }
    Table& table = contest.logWindow;
    QStringList names;
    for (const FieldDef& field : table.Fields()) {
        names << field.name;
    }
    // The header row is written before SelectBand, so it appears even when the band has no
    // records.
    ctx.out << names.join(u'\t') << '\n';
    SelectBand(table, band);
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (int i = 0; i < static_cast<int>(table.Fields().size()); ++i) {
            values << table.AsString(i);
        }
        ctx.out << values.join(u'\t') << '\n';
    }
    return 0;
}

// Opens the contest file and prints to stdout whatever Open said. A failed open exits 1 rather
// than kUsageError. A good open prints "ok" and the log window's record count.
int CheckCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args, {}, {}, error)) {
        return Fail(ctx, QStringLiteral("check: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("check: expected one contest file"));
    }
    OpenedContest contest;
    const QString path = options.Positional().front();
    const auto outcome = contest.session.Open(path);
    if (!outcome.message.isEmpty()) {
        ctx.out << outcome.message << '\n';
    }
    if (!outcome.ok) {
        // A failure without a message still gets one line, naming the file.
        if (outcome.message.isEmpty()) {
            ctx.out << "no contest file " << path << '\n';
        }
        return 1;
    }
    ctx.out << "ok " << contest.logWindow.RecordCount() << '\n';
    return 0;
}

// Posts one QSO the way the program's entry line does. The file is opened in a Program and the log
// attached; band, frequency, mode, date, time and operator are set on the EntryLine, then Enter is
// called and the written record is caught through the QsoWritten signal. The output line holds the
// sent number, the QSO points, the new exchange and the duplicate mark, with "-" for an empty
// field.
int PostCommand(CliContext& ctx) {
    Options options;
    QString error;
    if (!options.Parse(ctx.args,
                       {"call", "exchange", "mode", "band", "date", "time", "rst-sent", "rst-rcvd",
                        "freq", "operator"},
                       {}, error)) {
        return Fail(ctx, QStringLiteral("post: ") + error);
    }
    if (options.Positional().size() != 1) {
        return Fail(ctx, QStringLiteral("post: expected one contest file"));
    }
    // The mode defaults to SSB and is upper-cased; its four-character limit is checked below.
    const QString mode = options.Value(QStringLiteral("mode"), QStringLiteral("SSB")).toUpper();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate date = options.Has(QStringLiteral("date"))
                           ? ParseDate(options.Value(QStringLiteral("date")))
                           : now.date();
    // The default time is the current UTC time with the seconds dropped, so the entry carries
    // whole minutes.
    const QTime time =
        options.Has(QStringLiteral("time"))
            ? QTime::fromString(options.Value(QStringLiteral("time")), QStringLiteral("HH:mm"))
            : QTime(now.time().hour(), now.time().minute());
    bool freqOk = true;
    double frequency = 0;
    if (options.Has(QStringLiteral("freq"))) {
        // --freq is read with the C locale, so the decimal separator is always a dot. A value of 0
        // is treated the same as no --freq.
        frequency = QLocale::c().toDouble(options.Value(QStringLiteral("freq")), &freqOk);
    }
    if (!date.isValid() || !time.isValid() || !freqOk) {
        return Fail(ctx, QStringLiteral("post: dates are DD.MM.YYYY, times HH:MM, --freq kHz"));
    }
    if (mode.size() > 4) {
        return Fail(ctx, QStringLiteral("post: a mode has at most 4 characters"));
    }

    // The contest log as the program opens it, posted into through the same entry line.
    Program program;
    const QString path = options.Positional().front();
    // A missing file fails here with its own message before Open is tried.
    if (!QFileInfo(path).isFile()) {
        return Fail(ctx, QStringLiteral("no contest file %1").arg(path));
    }
    const ContestSession::Outcome opened = program.Session().Open(path);
    if (!opened.ok) {
        return Fail(ctx, opened.message);
    }
    if (!opened.message.isEmpty()) {
        // Open's notes on a good open can span several lines. Each line goes to stderr, so stdout
        // keeps only the result line.
        PrintNotes(ctx, QStringLiteral("post"), opened.message.split(u'\n'));
    }
    QString band;
    if (!ResolveBand(ctx, options, program.Session(), band)) {
        return kUsageError;
    }
    // Problems from attaching the log are reported, but posting goes on.
    for (const QString& problem : program.AttachOpenedLog()) {
        ctx.err << "post: " << problem << '\n';
    }
    EntryLine& line = program.Entry();
    line.SelectBandAt(static_cast<int>(line.Bands().indexOf(band)));
    if (frequency != 0) {
        // The transverter offset is taken off before the frequency is set. For example, --freq
        // 144300 with an offset of 116000 passes 28300. The asked band is then selected again, in
        // case the frequency change moved the line to another band.
        line.OnChangeFrequency(frequency - line.TransverterOffset());
        line.SelectBandAt(static_cast<int>(line.Bands().indexOf(band)));
    }
    line.SetMode(mode);
    line.SetDateTime(date, time);
    // Without --operator, the entry line's current operator is kept.
    line.SetOperator(options.Value(QStringLiteral("operator"), line.Operator()).toUpper());

    QsoEntry entry;
    entry.time = time;
    // The sent number comes from the entry line, not from the options.
    entry.sentNumber = line.NextNumber();
    entry.call = options.Value(QStringLiteral("call")).toUpper();
    entry.exchange = options.Value(QStringLiteral("exchange"));
    // The reports start at 59 and 59, and ReportDefaultsForMode may replace them for the mode;
    // --rst-sent and --rst-rcvd override both.
    ReportDefaults reports{QStringLiteral("59"), QStringLiteral("59")};
    ReportDefaultsForMode(mode, reports);
    entry.sentRst = options.Value(QStringLiteral("rst-sent"), reports.sent);
    entry.receivedRst = options.Value(QStringLiteral("rst-rcvd"), reports.received);
    if (!IsValidEntry(entry)) {
        return Fail(ctx, QStringLiteral("post: not a valid entry: the call needs at least 3 "
                                        "characters and no \"?\", and the exchange may not be "
                                        "empty"));
    }
    std::optional<QsoRecord> written;
    QObject::connect(&line, &EntryLine::QsoWritten,
                     [&written](const QsoRecord& qso) { written = qso; });
    const EntryLine::EnterOutcome outcome = line.Enter(entry);
    // Only a written record counts as success; without one, the outcome message is the failure
    // reason. With a record, any message is printed as a warning on stderr.
    if (!written) {
        return Fail(ctx, QStringLiteral("post: ") + outcome.message);
    }
    if (!outcome.message.isEmpty()) {
        ctx.err << "post: " << outcome.message << '\n';
    }
    ctx.out << written->Sent_QSO_number << ' ' << written->QSO_points << ' '
            << (written->New_Exchange.isEmpty() ? QStringLiteral("-") : written->New_Exchange)
            << ' '
            << (written->Duplicate_QSO.isEmpty() ? QStringLiteral("-") : written->Duplicate_QSO)
            << '\n';
    return 0;
}

}  // namespace orvanto::cli
