/*
 * Checks the two passes over the program's arguments. Answer runs before the application object
 * exists; it handles only help and version, writing text to the given stream and returning an exit
 * code. Refuse runs after Qt has removed its own options and rejects whatever is left with code 2
 * and one error line. An empty optional from either means the run goes on.
 */
#include "app/ProgramCommandLine.h"

#include <gtest/gtest.h>

using orvanto::ProgramCommandLine;

namespace {

// Holds the exit code Answer returned and the text it wrote.
struct Answered {
    std::optional<int> code;
    QString out;
};

// Prepends the program name as the first argument, as the real command line has it.
Answered Answer(const QStringList& args) {
    ProgramCommandLine commandLine;
    QString text;
    QTextStream out(&text);
    Answered answered;
    answered.code = commandLine.Answer(QStringList{"orvanto"} + args, out);
    // QTextStream buffers its writes, so the text is only complete after flush.
    out.flush();
    answered.out = text;
    return answered;
}

// Before the application object: help and version end the run; everything else (Qt's own
// options too, "-reverse" holding a "v") is left for later.
TEST(ProgramCommandLine, AnswersHelpAndVersionOnly) {
    const struct {
        QStringList args;
        std::optional<int> code;
        const char* out;
    } cases[] = {
        {{"--version"}, 0, "orvanto 1.0.0.44\nOrvanto ver 1.0 build 44 by Orvanto team\n"},
        {{"-v"}, 0, "orvanto 1.0.0.44\n"},
        {{"--help"}, 0, "Usage: orvanto [OPTION]...\n"},
        {{"-platform", "offscreen", "-h"}, 0, "Usage: orvanto [OPTION]...\n"},
        {{}, std::nullopt, ""},
        {{"-reverse"}, std::nullopt, ""},
        {{"-platform", "offscreen"}, std::nullopt, ""},
        {{"--bogus"}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Answered answered = Answer(c.args);
        EXPECT_EQ(answered.code, c.code);
        // Expected text is only a prefix of the output. An empty expectation requires no output at
        // all.
        EXPECT_TRUE(answered.out.startsWith(QLatin1String(c.out)) ||
                    (*c.out == '\0' && answered.out.isEmpty()))
            << answered.out.toStdString();
    }
    // The help text lists the short and long form of both options.
    const QString help = Answer({"--help"}).out;
    EXPECT_TRUE(help.contains("  -h, --help")) << help.toStdString();
    EXPECT_TRUE(help.contains("  -v, --version")) << help.toStdString();
}

// After Qt has taken its options, whatever is left is a usage fault.
TEST(ProgramCommandLine, RefusesWhatIsLeftNamingIt) {
    const struct {
        QStringList args;
        std::optional<int> code;
        const char* err;
    } cases[] = {
        {{}, std::nullopt, ""},
        {{"--bogus"}, 2, "orvanto: unknown option --bogus;"},
        {{"-x"}, 2, "orvanto: unknown option -x;"},
        {{"kvp.vhf"}, 2, "orvanto: unexpected \"kvp.vhf\";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        ProgramCommandLine commandLine;
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(commandLine.Refuse(QStringList{"orvanto"} + c.args, err), c.code);
        err.flush();
        EXPECT_TRUE(text.startsWith(QLatin1String(c.err)) || (*c.err == '\0' && text.isEmpty()))
            << text.toStdString();
        // A refusal writes exactly one line; a run that goes on writes nothing.
        EXPECT_EQ(text.count(u'\n'), c.code ? 1 : 0);
    }
}

}  // namespace
