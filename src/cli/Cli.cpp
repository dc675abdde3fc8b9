/*
 * Implements orvanto-cli's entry point. RunCli passes the argument list to Dispatch and flushes
 * both streams afterwards. Dispatch parses the dash options before the command word, which are
 * only -h and -v. It then handles the version, the general help, "help COMMAND" and a command's
 * own --help. Any other command word is looked up by exact match in the kCommands table and its
 * function runs with a CliContext holding the remaining words, the two streams and the services. A
 * usage fault gives kUsageError, and a command's exit code is its function's return value.
 */
#include "cli/Cli.h"

#include "cli/Commands.h"
#include "cli/EdiCommands.h"
#include "cli/ExportCommands.h"

#include "app/ProgramIdentification.h"

#include <QCommandLineParser>
#include <array>

namespace orvanto::cli {

namespace {

// The options of orvanto-cli itself, before the command word.
struct CommandLine {
    // In this mode a dash word such as "-help" is read as the long option "help" rather than as
    // the short options h, e, l and p.
    CommandLine() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help; after a command, its usage.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the version.")};
    QCommandLineParser parser;
};

// One command: its word, its function, its usage and what it does in one line. Commands are
// listed in this order in the help.
struct CommandEntry {
    const char* name;
    // Takes the command's context and returns its exit code.
    int (*run)(CliContext&);
    const char* usage;
    // An entry without a summary prints an empty line in the help.
    const char* summary = "";
};

// The element type is deduced from the entries. FindCommand scans the table in order, so with a
// repeated name only the first entry could run.
constexpr std::array kCommands = {
    CommandEntry{"locator", LocatorCommand, "locator OWN OTHER",
                 "Distance (QRB, km) and beam headings (QTF, RQTF) between two locators."},
    CommandEntry{"basecall", BaseCallCommand, "basecall CALL",
                 "The base call of a call with prefix or suffix (QA/Q0XYZ/P gives Q0XYZ)."},
    CommandEntry{"band", BandCommand, "band KHZ", "The band and mode hint of a frequency."},
    CommandEntry{"prefix", PrefixCommand, "prefix CALL",
                 "A call split into prefix, area digit and suffix."},
    CommandEntry{"country", CountryCommand, "country CALL",
                 "The base prefix of the call's country in the country table."},
    CommandEntry{"import-cty", ImportCtyCommand, "import-cty FILE",
                 "Builds the country table from a country file (cty.dat)."},
    CommandEntry{"import-library", ImportLibraryCommand, "import-library FILE",
                 "Fills the reference library from a library text file (.vhf)."},
    CommandEntry{"import-ex", ImportExCommand, "import-ex FILE",
                 "Fills the reference library from an exchange list (.ex)."},
    CommandEntry{"import-scp", ImportScpCommand, "import-scp FILE",
                 "Fills the reference library from a super-check-partial file (.scp)."},
    CommandEntry{"search", SearchCommand,
                 "search TEXT --log CONTEST.vhf [--band LABEL] [--mode MODE] [--number N]",
                 "Partial-call search in a log and the reference library."},
    CommandEntry{"new", NewCommand,
                 "new CONTEST.vhf --call CALL --wwl LOCATOR --contest NAME [--year YY] "
                 "[--start DD.MM.YYYY] [--end DD.MM.YYYY] [--band LABEL]... [--force]",
                 "Creates a contest log (the contest file and its log table)."},
    CommandEntry{"post", PostCommand,
                 "post CONTEST.vhf --call CALL --exchange TEXT [--mode MODE] [--band LABEL] "
                 "[--date DD.MM.YYYY] [--time HH:MM] [--rst-sent R] [--rst-rcvd R] [--freq KHZ] "
                 "[--operator OP]",
                 "Logs one QSO through the entry line; prints number, points, new exchange and "
                 "duplicate mark."},
    CommandEntry{"score", ScoreCommand, "score CONTEST.vhf [--band LABEL]", "The score of a band."},
    CommandEntry{"list", ListCommand, "list CONTEST.vhf [--band LABEL]",
                 "The QSOs of a band, tab separated, below a line of field names."},
    CommandEntry{"check", CheckCommand, "check CONTEST.vhf",
                 "Opens a contest log as the program does and prints its number of QSOs."},
    CommandEntry{"export-edi", ExportEdiCommand,
                 "export-edi CONTEST.vhf [--band LABEL] [-o FILE] [--s5]",
                 "Writes a band as an EDI file."},
    CommandEntry{"import-edi", ImportEdiCommand, "import-edi CONTEST.vhf FILE [--delete-existing]",
                 "Reads an EDI file's header and QSOs into a contest log."},
    CommandEntry{"s5name", S5NameCommand, "s5name CALL DD.MM.YYYY BANDLABEL",
                 "The short name of an EDI file for a call, a start date and a band."},
    CommandEntry{"check-edi", CheckEdiCommand, "check-edi FILE",
                 "Checks an EDI file and prints each fault, or OK."},
    CommandEntry{"export-adif", ExportAdifCommand,
                 "export-adif CONTEST.vhf [--band LABEL] [-o FILE]",
                 "Writes a band as an ADIF file."},
    CommandEntry{"import-adif", ImportAdifCommand, "import-adif CONTEST.vhf FILE",
                 "Adds the QSOs of an ADIF file to a contest log."},
    CommandEntry{"export-cabrillo", ExportCabrilloCommand,
                 "export-cabrillo CONTEST.vhf [--band LABEL] [-o FILE]",
                 "Writes a band as a Cabrillo file."},
    CommandEntry{"report", ReportCommand, "report CONTEST.vhf [--band LABEL] [-o FILE]",
                 "Writes the contest report of a band."},
    CommandEntry{"stats", StatsCommand, "stats CONTEST.vhf [--band LABEL] [--png DIR]",
                 "Prints the statistics of a band; with --png draws each of them as a PNG."},
    CommandEntry{"rig", RigCommand,
                 "rig MODEL PORT [--baud B] [--address HEX] [--set KHZ] [--mode MODE]",
                 "Asks a radio for its frequency and mode, after setting them when asked."},
    CommandEntry{"cw", CwCommand,
                 "cw TEXT [--wpm N] [--port PORT | --cwdaemon HOST:PORT] [--timeline]",
                 "Keys a CW message, or prints the key and PTT edges it would make."},
    CommandEntry{"spot", SpotCommand, "spot LINE", "Reads one DX-cluster spot line."},
    CommandEntry{"lan", LanCommand, "lan [--broadcast ADDR] [--port N]",
                 "Listens to the station network and prints what it hears; lines typed on "
                 "standard input go out as chat."},
    CommandEntry{"publish", PublishCommand, "publish CONTEST.vhf [--ftp-password-file FILE]",
                 "Publishes the band results to the results web site and uploads the report "
                 "by FTP, as the PUBLISH button does."},
};

// Names match exactly and are case-sensitive, so "Locator" gives nullptr. The returned pointer
// points into the static table and stays valid.
const CommandEntry* FindCommand(const QString& name) {
    for (const CommandEntry& command : kCommands) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

void PrintCommandHelp(const CommandEntry& command, QTextStream& out) {
    out << "Usage: orvanto-cli " << command.usage << '\n' << command.summary << '\n';
}

// The program's options as QCommandLineParser lists them, below our own usage line, then the
// commands. help2man makes the manual page from this text.
void PrintHelp(QTextStream& out) {
    CommandLine line;
    // QCommandLineParser's help text starts with its own usage line; it is cut off at "Options:"
    // so only the option list follows the usage lines above.
    const QString options = line.parser.helpText();
    out << "Usage: orvanto-cli COMMAND [ARGUMENTS]...\n"
        << "   or: orvanto-cli help COMMAND\n"
        << "The command-line tool of the Orvanto contest logger: contest logs, their exports and "
           "imports, the reference tables, the radio, the CW keyer and the station network.\n\n"
        << options.mid(options.indexOf(QLatin1String("Options:")));
    out << "\nCommands:\n";
    for (const CommandEntry& command : kCommands) {
        out << "  " << command.usage << "\n      " << command.summary << '\n';
    }
    out << "\n'orvanto-cli COMMAND --help' shows the usage of one command.\n"
        << "\nExit status:\n"
        << "  0  the command did what was asked\n"
        << "  1  the command failed (a file, a port or the radio)\n"
        << "  " << kUsageError << "  bad usage or bad input (an unknown option, a missing value)\n"
        << "\nFiles:\n"
        << "  The settings file Orvanto.ini and the reference tables are in $ORVANTO_HOME when it\n"
        << "  is set, else beside the program when Orvanto.ini is there, else in\n"
        << "  $XDG_DATA_HOME/Orvanto (~/.local/share/Orvanto).\n";
}

// The one line of a usage fault and the exit code of one.
int UsageFault(QTextStream& err, const QString& message) {
    // Qt::endl flushes, so the fault shows at once.
    err << "orvanto-cli: " << message << "; 'orvanto-cli --help' lists the commands" << Qt::endl;
    return kUsageError;
}

// True when the command's arguments ask for its help: "-h" or "--help" before any "--".
bool AsksForHelp(const QStringList& args) {
    // A "--" stops the search: for "search -- -h" this returns false, and "-h" reaches the command
    // as text.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) {
            return false;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            return true;
        }
    }
    return false;
}

int Dispatch(const QStringList& args, QTextStream& out, QTextStream& err,
             const CliServices& services) {
    // The program's own options come before the command word; the command word and all that
    // follows are the command's, given to it as they stand (empty words too).
    qsizetype first = 0;
    // Leading dash words belong to the program. With "-v locator A B", first is 1. With "-- -x",
    // first stays 0 because the scan stops at "--".
    while (first < args.size() && args[first].startsWith(u'-') && args[first] != u"--") {
        ++first;
    }
    CommandLine line;
    // The parser expects the program name as its first word, so one is put before the options.
    if (!line.parser.parse(QStringList{QStringLiteral("orvanto-cli")} + args.mid(0, first))) {
        const QStringList unknown = line.parser.unknownOptionNames();
        // An error without unknown option names is shown with the parser's own text.
        if (unknown.isEmpty()) {
            return UsageFault(err, line.parser.errorText());
        }
        // A one-letter name is shown with one dash ("-x") and a longer one with two. Because of
        // ParseAsLongOptions, a typed "-foo" is reported as "--foo".
        const QString dashes =
            unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return UsageFault(err, QStringLiteral("unknown option ") + dashes + unknown.front());
    }
    // Version is checked first, so "-v -h" prints only the version.
    if (line.parser.isSet(line.version)) {
        out << "orvanto-cli " << VersionText() << '\n' << ProgramIdentification() << '\n';
        return 0;
    }
    if (line.parser.isSet(line.help)) {
        PrintHelp(out);
        return 0;
    }
    const QStringList words =
        args.mid(first < args.size() && args[first] == u"--" ? first + 1 : first);
    if (words.isEmpty()) {
        // Without a command word, one line on the error stream lists every command's usage.
        err << "usage: orvanto-cli COMMAND ARGUMENTS; commands:";
        for (const CommandEntry& command : kCommands) {
            err << " | " << command.usage;
        }
        err << Qt::endl;
        return kUsageError;
    }
    if (words.front() == QLatin1String("help")) {
        if (words.size() == 1) {
            PrintHelp(out);
            return 0;
        }
        const CommandEntry* command = FindCommand(words[1]);
        // "help locator extra" is refused, and the message names "locator extra".
        if (command == nullptr || words.size() > 2) {
            return UsageFault(err,
                              QStringLiteral("no command \"%1\"").arg(words.mid(1).join(u' ')));
        }
        PrintCommandHelp(*command, out);
        return 0;
    }
    const CommandEntry* command = FindCommand(words.front());
    if (command == nullptr) {
        return UsageFault(err, QStringLiteral("no command \"%1\"").arg(words.front()));
    }
    // Only words after the command word are checked, so a command gets its help request before it
    // parses anything.
    if (AsksForHelp(words.mid(1))) {
        PrintCommandHelp(*command, out);
        return 0;
    }
    // The command word is left out, so the command's arguments start at index 0.
    CliContext ctx{words.mid(1), out, err, services};
    return command->run(ctx);
}

}  // namespace

// For a command's own faults: the message goes to the error stream as it stands and the exit code
// is the usage code, not 1.
int Fail(CliContext& ctx, const QString& message) {
    ctx.err << message << Qt::endl;
    return kUsageError;
}

// Each note gets the command's name: notes "a" and "b" for import-cty give the lines "import-cty:
// a" and "import-cty: b". The flush is needed because '\n' alone does not flush.
void PrintNotes(CliContext& ctx, const QString& command, const QStringList& notes) {
    for (const QString& note : notes) {
        ctx.err << command << ": " << note << '\n';
    }
    ctx.err.flush();
}

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err,
           const CliServices& services) {
    // Dispatch writes with '\n' in most places, so both streams are flushed here before the code
    // goes back to the caller.
    const int code = Dispatch(args, out, err, services);
    out.flush();
    err.flush();
    return code;
}

}  // namespace orvanto::cli
