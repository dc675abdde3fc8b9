/*
 * Handles the command line of the windowed program in two passes over the same parser. Answer runs
 * before Qt strips its own options: it prints help or version and returns exit code 0, or returns
 * nothing so the run goes on. Refuse runs after Qt has taken its options and rejects any unknown
 * option or stray word with exit code 2. HelpText wraps the parser's option list in the program's
 * own usage, description and file notes.
 */
#include "app/ProgramCommandLine.h"

#include "app/ProgramIdentification.h"

namespace orvanto {

namespace {

// The exit code Refuse returns for a command line the program does not accept.
constexpr int kUsageError = 2;

}  // namespace

// Each option has a one-letter and a long name: -h/--help and -v/--version.
ProgramCommandLine::ProgramCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help.")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Displays the version.")) {
    // "-reverse" (a Qt option) is one word, not "-r -e -v ...".
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(help_);
    parser_.addOption(version_);
}

std::optional<int> ProgramCommandLine::Answer(const QStringList& arguments, QTextStream& out) {
    // A failed parse is ignored here, because Qt's options are still in the list; only whether
    // help or version was given matters.
    parser_.parse(arguments);
    if (parser_.isSet(help_)) {
        out << HelpText();
        out.flush();
        return 0;
    }
    if (parser_.isSet(version_)) {
        // Prints "orvanto" with the four-part version, then the identification line.
        out << "orvanto " << VersionText() << '\n' << ProgramIdentification() << '\n';
        out.flush();
        return 0;
    }
    return std::nullopt;
}

std::optional<int> ProgramCommandLine::Refuse(const QStringList& arguments, QTextStream& err) {
    QString fault;
    // Only the first unknown option is named, with one dash for a one-letter name and two
    // otherwise. For example, -q gives "unknown option -q" and -bogus gives "unknown option
    // --bogus".
    if (!parser_.parse(arguments)) {
        const QStringList unknown = parser_.unknownOptionNames();
        fault = unknown.isEmpty() ? parser_.errorText()
                                  : QStringLiteral("unknown option %1%2")
                                        .arg(unknown.front().size() == 1 ? QStringLiteral("-")
                                                                         : QStringLiteral("--"),
                                             unknown.front());
    } else if (!parser_.positionalArguments().isEmpty()) {
        // Only the first stray word is named.
        fault = QStringLiteral("unexpected \"%1\"").arg(parser_.positionalArguments().front());
    }
    if (fault.isEmpty()) {
        return std::nullopt;
    }
    err << "orvanto: " << fault << "; 'orvanto --help' lists the options" << Qt::endl;
    return kUsageError;
}

// The parser's help is cut to start at "Options:", so its own usage line is replaced by the one
// written here.
QString ProgramCommandLine::HelpText() const {
    const QString options = parser_.helpText();
    return QStringLiteral(
               "Usage: orvanto [OPTION]...\n"
               "Orvanto, a contest logger for amateur-radio VHF and HF contests: the "
               "entry line, the log, scoring, EDI, ADIF and Cabrillo files, rig "
               "control, CW and voice keyers, a DX-cluster client and a network "
               "between the stations of a team.\n\n") +
           options.mid(options.indexOf(QLatin1String("Options:"))) +
           QStringLiteral(
               "\nQt's options for programs with windows (-platform, -display, -style, ...) are "
               "taken as well.\n"
               "\nFiles:\n"
               "  The settings file Orvanto.ini, the reference tables and the scratch folder "
               "Temp/ are in $ORVANTO_HOME when it is set, else beside the program when "
               "Orvanto.ini is there (a portable install), else in $XDG_DATA_HOME/Orvanto "
               "(~/.local/share/Orvanto).\n"
               "\nSee also:\n"
               "  orvanto-cli(1), the command-line tool over the same contest logs.\n");
}

}  // namespace orvanto
