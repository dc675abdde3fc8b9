/*
 * Tests the country table: parsing cty text with ParseCty, importing with ImportCty into
 * Country.dat and Country.idx in the program directory, building only when missing with
 * EnsureCountryTable, and looking up base prefixes through CountryTable::BasePrefix. Each test
 * gets an empty TestHome and a TableEngine on its Temp directory. Import asserts success. Lookup
 * reopens the table from disk, so it shows what the last import left. StrayFiles checks that an
 * import leaves no other files behind.
 */
#include "TestHome.h"

#include "db/DbError.h"
#include "db/TableEngine.h"
#include "reference/CountryTable.h"
#include "reference/CtyImport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace orvanto;

namespace {

QString Fixture(const char* name) {
    return QStringLiteral(ORVANTO_TEST_DATA "/") + QLatin1String(name);
}

class CountryTableTest : public ::testing::Test {
protected:
    QString Dir() const { return home_.Path(); }

    // ASSERT_TRUE here only ends this helper, not the calling test.
    void Import(const char* fixture) {
        const CtyImportResult result = ImportCty(engine_, Fixture(fixture), Dir());
        ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    }

    // The base prefix of each call, from the table as it is now on disk.
    QStringList Lookup(const QStringList& calls) {
        CountryTable countries(engine_);
        countries.Open(Dir());
        QStringList bases;
        for (const QString& call : calls) {
            bases << countries.BasePrefix(call);
        }
        return bases;
    }

    // Files in the program directory other than the country table's two.
    QStringList StrayFiles() const {
        QStringList files = QDir(Dir()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("Country.dat"));
        files.removeAll(QStringLiteral("Country.idx"));
        return files;
    }

    // home_ is declared before engine_, so it is built first and engine_'s initializer can read
    // its path.
    TestHome home_{TestHome::Start::Empty};
    TableEngine engine_{home_.Path() + QStringLiteral("Temp")};
};

struct LookupCase {
    const char* call;
    const char* basePrefix;
};

void ExpectLookups(CountryTable& countries, std::initializer_list<LookupCase> cases) {
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(countries.BasePrefix(QString::fromLatin1(c.call)).toStdString(), c.basePrefix);
    }
}

// Rows: Prefix QA -> BasePrefix QB, Prefix QA9 -> BasePrefix QC.
TEST_F(CountryTableTest, LongestMatchingBeginningGivesTheBasePrefix) {
    Import("cty-two-rows.dat");
    CountryTable countries(engine_);
    countries.Open(Dir());
    EXPECT_EQ(countries.PrefixCount(), 2);
    ExpectLookups(countries, {
                                 {"QA9XYZ", "QC"},
                                 {"QA1XYZ", "QB"},
                                 {"qa9xyz", "QC"},
                                 {"QA", "QB"},
                                 {"QA9", "QC"},
                                 {"QAB", "QB"},
                                 {"QA9XYZ/P", "QC"},
                                 {"QA9XYZ/MM", "QC"},
                                 // A new call area behind the call decides.
                                 {"QA1XYZ/9", "QC"},
                                 {"QA9XYZ/1", "QB"},
                                 // A designator in front is looked up, not the call.
                                 {"QA/Q1XYZ", "QB"},
                                 {"QA9/Q1XYZ", "QC"},
                                 // No matching row: the call's own prefix.
                                 {"Q1XYZ", "Q1"},
                                 {"QB/QA9XYZ", "QB0"},
                                 {"QA5XYZ/QB", "QB0"},
                                 {"", ""},
                             });
}

// Overrides are dropped, exact calls match only a whole call, and rows of an entity whose
// primary prefix carries "*" stay out of sight.
TEST_F(CountryTableTest, ExactCallsAndHiddenRows) {
    Import("cty-mixed.dat");
    CountryTable countries(engine_);
    countries.Open(Dir());
    // Nine rows are stored. The five prefixes plus the two exact calls are the seven visible ones.
    // QC8 and =QA9NN belong to the hidden entity, which is why QC8XYZ and QA9NN fall back to QC.
    EXPECT_EQ(countries.PrefixCount(), 5);  // QA QB QD QA9 QC
    EXPECT_EQ(countries.ExactCallCount(), 2);
    // An exact call matches only as a whole: QA9AA gives QB, but QA9AAB gives QC through QA9, and
    // QC1XYZ/P gives QB while QC1XYZ/M gives QC.
    ExpectLookups(countries, {
                                 {"QB1XYZ", "QB"},
                                 {"QD1XYZ", "QB"},
                                 {"QC1XYZ", "QC"},
                                 {"QA9XYZ", "QC"},
                                 {"QA9AA", "QB"},
                                 {"qa9aa", "QB"},
                                 {"QA9AAB", "QC"},
                                 {"QC1XYZ/P", "QB"},
                                 {"QC1XYZ/M", "QC"},
                                 {"QC8XYZ", "QC"},
                                 {"QA9NN", "QC"},
                             });
    // The hidden rows are in the table all the same.
    countries.TableCountry().SetFiltered(false);
    EXPECT_EQ(countries.TableCountry().RecordCount(), 9);
}

// Rows keep file order. Each alias carries its entity's primary prefix as its base prefix. The
// three entities give QB, QC and the hidden "QC/n", whose rows are the only ones not IARU
// approved.
TEST_F(CountryTableTest, ParseGivesOneRowPerAlias) {
    QFile file(Fixture("cty-mixed.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const CtyParseResult parsed = ParseCty(file.readAll());
    ASSERT_EQ(parsed.error.toStdString(), "");
    EXPECT_EQ(parsed.entities, 3);
    const std::vector<std::tuple<QString, QString, bool>> expected = {
        {"QA", "QB", true},     {"QB", "QB", true},        {"QD", "QB", true},
        {"=QA9AA", "QB", true}, {"=QC1XYZ/P", "QB", true}, {"QA9", "QC", true},
        {"QC", "QC", true},     {"QC8", "QC/n", false},    {"=QA9NN", "QC/n", false},
    };
    ASSERT_EQ(parsed.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parsed.rows[i].prefix, std::get<0>(expected[i]));
        EXPECT_EQ(parsed.rows[i].basePrefix, std::get<1>(expected[i]));
        EXPECT_EQ(parsed.rows[i].iaruApproved, std::get<2>(expected[i]));
    }
}

TEST_F(CountryTableTest, ParseFaultsNameTheLine) {
    const QByteArray entity = "Bravoland:  15:  28:  EU:  46.00:  -14.50:  -1.0:  QB:\n";
    struct Case {
        QByteArray text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"", 1, "no entity line"},
        {"\n\n", 2, "no entity line"},
        {"QA,QB;\n", 1, "expected an entity line"},
        {entity + "    QA,QB\n" + entity + "    QC;\n", 3, "do not end with ';'"},
        {entity + "    QA,\n    QB", 3, "ends inside entity \"Bravoland\" (line 1)"},
        {entity + "    QA;\nCharlie: 15: 28: EU\n", 3, "cut short: 3 of 8"},
        {"Bravoland:  15:  28:  EU:  46.00:  -14.50:  -1.0:  QB: extra:\n    QA;\n", 1,
         "more than 8 fields"},
        {entity + "    QA,Q A;\n", 2, "\"Q A\" of entity \"Bravoland\" is not a prefix"},
        {entity + "    QA,Q#1;\n", 2, "is not a prefix"},
        {entity + "    QA,=;\n", 2, "is not a prefix"},
        {entity + "    QA,QB(14;\n", 2, "'(' is not closed"},
        {entity + "    QA,QB~-2.0;\n", 2, "'~' is not closed"},
        {entity + "    =ABCDEFGHIJKLMNOPQRST;\n", 2, "longer than 20 characters"},
        {entity + "    QA;\x1a\n", 2, "byte 0x1a"},
        {"Bravoland:  1x:  28:  EU:  46.00:  -14.50:  -1.0:  QB:\n    QA;\n", 1,
         "CQ zone \"1x\" is not a number"},
        {"Bravoland:  15:  28:  EU:  46.00:  -14.50:  -1.0:  *:\n    QA;\n", 1,
         "\"*\" is not a prefix"},
        {"Bravoland:  15:  28:  EU:  46.00:  -14.50:  -1.0:  QBCDEFGHIJK:\n    QA;\n", 1,
         "at most 10 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const CtyParseResult parsed = ParseCty(c.text);
        EXPECT_EQ(parsed.errorLine, c.line);
        EXPECT_TRUE(parsed.error.contains(QLatin1String(c.fragment))) << parsed.error.toStdString();
    }
}

// A country file that is not sound leaves the table in place as it was.
TEST_F(CountryTableTest, HostileFileKeepsTheTableInPlace) {
    Import("cty-two-rows.dat");
    struct Case {
        const char* fixture;
        const char* where;
    };
    const Case cases[] = {
        {"cty-binary.dat", "line 4: byte 0x00"},
        {"cty-truncated.dat", "line 3: the entity line is cut short"},
        {"cty-no-semicolon.dat", "line 3: the aliases of entity \"Bravoland\" (line 1)"},
        {"cty-unterminated.dat", "line 4: the file ends inside entity \"Charlie Island\""},
        {"cty-missing.dat", "Cannot read the country file"},
        {"", "Cannot read the country file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString path = Fixture(c.fixture);
        const CtyImportResult result = ImportCty(engine_, path, Dir());
        EXPECT_FALSE(result.Ok());
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String(c.where))) << result.error.toStdString();
        EXPECT_EQ(result.records, 0);
        EXPECT_EQ(Lookup({"QA9XYZ", "QA1XYZ"}), QStringList({"QC", "QB"}));
        EXPECT_EQ(StrayFiles(), QStringList());
    }
}

// Lookups that only the first table could answer now fall back: QD1XYZ gives its own prefix QD1,
// and QA9AA matches QA9 and gives QC.
TEST_F(CountryTableTest, ImportReplacesTheTableWhole) {
    Import("cty-mixed.dat");
    const CtyImportResult result = ImportCty(engine_, Fixture("cty-two-rows.dat"), Dir());
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.records, 2);
    EXPECT_EQ(result.entities, 2);
    EXPECT_TRUE(result.built);
    // QD and the exact call were rows of the old table only.
    EXPECT_EQ(Lookup({"QD1XYZ", "QA9AA", "QA9XYZ"}), QStringList({"QD1", "QC", "QC"}));
    EXPECT_EQ(StrayFiles(), QStringList());
}

// The second call names a different file but builds nothing, so QD1XYZ still finds no QD row.
TEST_F(CountryTableTest, FirstStartBuildsTheMissingTableOnly) {
    CtyImportResult result = EnsureCountryTable(engine_, Dir(), Fixture("cty-two-rows.dat"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_TRUE(result.built);
    EXPECT_EQ(result.records, 2);
    EXPECT_EQ(Lookup({"QA9XYZ"}), QStringList({"QC"}));

    result = EnsureCountryTable(engine_, Dir(), Fixture("cty-mixed.dat"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_FALSE(result.built);
    EXPECT_EQ(Lookup({"QD1XYZ"}), QStringList({"QD1"}));
}

// With no country file, no Country table is created, so opening it throws DbError and leaves the
// object closed.
TEST_F(CountryTableTest, FirstStartWithoutACountryFileReportsIt) {
    const QString missing = Fixture("cty-missing.dat");
    const CtyImportResult result = EnsureCountryTable(engine_, Dir(), missing);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.error.contains(missing)) << result.error.toStdString();
    EXPECT_FALSE(engine_.Exists(Dir(), QStringLiteral("Country")));
    CountryTable countries(engine_);
    EXPECT_THROW(countries.Open(Dir()), DbError);
    EXPECT_FALSE(countries.IsOpen());
}

// Runs against the installed system file only when it exists; the lookups check well-known calls,
// including a designator in front and Sicily mapping to I.
TEST_F(CountryTableTest, SystemCountryFile) {
    if (!QFile::exists(kSystemCtyFile)) {
        GTEST_SKIP() << kSystemCtyFile.toStdString() << " is not installed";
    }
    const CtyImportResult result = EnsureCountryTable(engine_, Dir());
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_GT(result.entities, 300);
    CountryTable countries(engine_);
    countries.Open(Dir());
    ExpectLookups(countries, {
                                 {"W1AW", "K"},
                                 {"K1ABC", "K"},
                                 {"N2XYZ/P", "K"},
                                 {"AA7XYZ", "K"},
                                 {"KH6XYZ", "KH6"},
                                 {"DL1ABC", "DL"},
                                 {"DL/G4ABC", "DL"},
                                 {"G4ABC", "G"},
                                 {"JA1XYZ", "JA"},
                                 {"VK2XYZ", "VK"},
                                 // Sicily is not a country of its own.
                                 {"IT9XYZ", "I"},
                             });
}

}  // namespace
