#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>
#include <optional>

namespace orvanto {

// The command line of the program with windows: --help and --version, answered before the
// application object exists (so they need no display), and nothing else once Qt has taken its
// own options (-platform, -display, -style ...).
class ProgramCommandLine {
public:
    ProgramCommandLine();

    // Prints the help or the version when asked; then the run ends with the returned code.
    // Other words are left alone: Qt has not taken its options yet. arguments[0] is the
    // program's name.
    std::optional<int> Answer(const QStringList& arguments, QTextStream& out);

    // After Qt has taken its options: an unknown option or a word the program does not take
    // gets a one-line message naming it and the usage exit code 2. arguments[0] is the
    // program's name.
    std::optional<int> Refuse(const QStringList& arguments, QTextStream& err);

    QString HelpText() const;

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
};

}  // namespace orvanto
