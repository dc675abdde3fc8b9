/*
 * Tests orvanto::cli::Options::Parse with the options of export-edi: --band and --output take a
 * value, --s5 is a flag, and -o is an alias for --output. The parsed words, values and flags are
 * checked through Positional, Values, Value and Has, and each refused option is checked against
 * the exact error text.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>

using orvanto::cli::Options;

namespace {

// The options of export-edi: two with a value (-o standing for --output) and one flag.
struct ParseCase {
    const char* name;
    QStringList args;
    QStringList positional;
    QStringList bands;
    QString output;
    bool s5;
};

TEST(Options, ReadsWordsValuesAndFlags) {
    const ParseCase cases[] = {
        {"words and options mixed",
         {"a.vhf", "--band", "3,5 MHz", "-o", "x.edi", "--s5"},
         {"a.vhf"},
         {"3,5 MHz"},
         "x.edi",
         true},
        {"name=value",
         {"--band=144 MHz", "a.vhf", "--output=y.edi"},
         {"a.vhf"},
         {"144 MHz"},
         "y.edi",
         false},
        {"repeated value",
         {"--band", "144 MHz", "--band", "432 MHz"},
         {},
         {"144 MHz", "432 MHz"},
         "",
         false},
        // A value is taken as it stands, also when it looks like an option.
        {"value with a dash", {"--output", "-x.edi"}, {}, {}, "-x.edi", false},
        // Empty words and empty values are kept.
        {"empty word", {"", "--band", ""}, {""}, {""}, "", false},
        {"after --", {"--", "--band", "-o"}, {"--band", "-o"}, {}, "", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        QString error;
        // The arguments are: the words, the options that take a value, the flag options, the error
        // output, and the aliases from short names to long names.
        ASSERT_TRUE(options.Parse(c.args, {"band", "output"}, {"s5"}, error, {{"o", "output"}}))
            << error.toStdString();
        EXPECT_EQ(options.Positional(), c.positional);
        // Values returns every value of a repeated option, in the order given.
        EXPECT_EQ(options.Values("band"), c.bands);
        EXPECT_EQ(options.Value("output"), c.output);
        EXPECT_EQ(options.Has("s5"), c.s5);
    }
}

TEST(Options, RefusesWhatItDoesNotKnowNamingTheOption) {
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{"a.vhf", "--bogus"}, "unknown option --bogus"},
        {{"a.vhf", "--bogus=1"}, "unknown option --bogus"},
        {{"-x", "a.vhf"}, "unknown option -x"},
        // One word, not "-c -a -l -l".
        {{"-call", "Q0XYZ"}, "unknown option -call"},
        {{"a.vhf", "--band"}, "--band needs a value"},
        {{"a.vhf", "-o"}, "-o needs a value"},
        {{"--s5=yes"}, "Unexpected value after '--s5'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        Options options;
        QString error;
        EXPECT_FALSE(options.Parse(c.args, {"band", "output"}, {"s5"}, error, {{"o", "output"}}));
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

}  // namespace
