/*
 * Runs SQL through Query against the t.dat file filled in SetUp and checks the result rows:
 * ordering, DISTINCT, WHERE, UNION and UNION ALL across one or two files, and named parameters.
 * Anything refused must throw DbError from Open and leave the query inactive. Each helper builds a
 * new Query on the fixture's engine and folder, then walks it with First, Eof and Next.
 */
#include "DbTestFixture.h"

#include "db/Query.h"

using namespace orvanto;

class QueryTest : public DbTest {
protected:
    void SetUp() override {
        auto table = Filled({{"C", "144", 3}, {"A", "432", 1}, {"B", "144", 2}, {"A", "144", 9}});
    }

    QStringList Run(const QString& sql, const QString& field) {
        Query query(engine_);
        query.SetDatabaseName(Dir());
        query.SetSQL(sql);
        query.Open();
        QStringList values;
        for (query.First(); !query.Eof(); query.Next()) {
            values << query.AsString(field);
        }
        return values;
    }
};

TEST_F(QueryTest, SelectsOrdersAndFilters) {
    struct Case {
        const char* sql;
        const char* field;
        QStringList values;
    };
    // Second case traced: Name ascending, then Nr descending, gives A/9, A/1, B/2, C/3, hence 9,
    // 1, 2, 3. No row sets Note, so Note='' matches all four.
    const Case cases[] = {
        {R"(SELECT * FROM "t.dat" ORDER BY Nr)", "Name", {"A", "B", "C", "A"}},
        {R"(SELECT * FROM "t.dat" ORDER BY Name, Nr DESC)", "Nr", {"9", "1", "2", "3"}},
        {R"(SELECT DISTINCT Name FROM "t.dat" ORDER BY Name)", "Name", {"A", "B", "C"}},
        {R"(SELECT * FROM "t.dat" WHERE Band='144' AND Nr>2 ORDER BY Nr)", "Name", {"C", "A"}},
        {R"(select name, nr from "t.dat" where band='432')", "Name", {"A"}},
        {R"(SELECT * FROM "t.dat" WHERE Note='' ORDER BY Nr DESC)", "Nr", {"9", "3", "2", "1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(QString::fromLatin1(c.sql), QString::fromLatin1(c.field)), c.values) << c.sql;
    }
}

// Each must fail at Open: a statement that is not a SELECT, a missing file, an unknown field, an
// unfinished ORDER BY, a second statement after the semicolon, and a WHERE comparing the text
// field Band with a bare number.
TEST_F(QueryTest, RefusesWhatIsNotAReadOnlyQueryOfAKnownTable) {
    for (const char* sql : {R"(DELETE FROM "t.dat")", R"(SELECT * FROM "missing.dat")",
                            R"(SELECT Nobody FROM "t.dat")", R"(SELECT * FROM "t.dat" ORDER BY)",
                            R"(SELECT * FROM "t.dat" WHERE Band='144'; DROP TABLE rows)",
                            R"(SELECT * FROM "t.dat" WHERE Band=144 OR 1=1)"}) {
        Query query(engine_);
        query.SetDatabaseName(Dir());
        query.SetSQL(QString::fromLatin1(sql));
        EXPECT_THROW(query.Open(), DbError) << sql;
        EXPECT_FALSE(query.Active());
    }
}

// Every row of a query, its fields joined by "|".
class UnionQueryTest : public DbTest {
protected:
    void SetUp() override {
        auto table = Filled({{"C", "144", 3}, {"A", "432", 1}, {"B", "144", 2}, {"A", "144", 9}});
    }

    // Joins each row's fields, read by position, with "|"; the who parameter is set only when a
    // valid value is passed.
    QStringList Rows(const QString& sql, const QVariant& who = {}) {
        Query query(engine_);
        query.SetDatabaseName(Dir());
        query.SetSQL(sql);
        if (who.isValid()) {
            query.SetParam(QStringLiteral("who"), who);
        }
        query.Open();
        QStringList rows;
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList fields;
            for (int i = 0; i < static_cast<int>(query.Fields().size()); ++i) {
                fields << query.AsString(i);
            }
            rows << fields.join(u'|');
        }
        return rows;
    }
};

// UNION ALL traced: Nr<3 gives A and B, and Nr>0 gives all four rows, so A comes three times and B
// twice.
TEST_F(UnionQueryTest, JoinsSelectsRemovingDuplicateRowsAndOrdersTheWhole) {
    struct Case {
        const char* sql;
        QStringList rows;
    };
    // Third case traced: the DISTINCT SELECT gives 144|A, 144|B and 144|C; the constant 144|A
    // equals one of them and merges, 50|Q is new, and the 'nobody' SELECT matches no row. Band is
    // compared as text, so "144" sorts before "50".
    const Case cases[] = {
        // A row found by both SELECTs comes once; UNION ALL keeps every one.
        {R"(SELECT Name FROM "t.dat" WHERE Band='144' UNION SELECT Name FROM "t.dat"
            WHERE Band='432' ORDER BY Name)",
         {"A", "B", "C"}},
        {R"(SELECT Name FROM "t.dat" WHERE Nr<3 UNION ALL SELECT Name FROM "t.dat" WHERE Nr>0
            ORDER BY Name DESC)",
         {"C", "B", "B", "A", "A", "A"}},
        // Constants: one row per matching row of their SELECT, merged with equal table rows.
        {R"(SELECT DISTINCT Band, Name FROM "t.dat" WHERE Nr>1
            UNION SELECT '144', 'A' FROM "t.dat" WHERE Name='C'
            UNION SELECT '50', 'Q' FROM "t.dat" WHERE Name='C'
            UNION SELECT '70', 'Z' FROM "t.dat" WHERE Name='nobody'
            ORDER BY Band, Name)",
         {"144|A", "144|B", "144|C", "50|Q"}},
        // A number is held as the first SELECT's field holds numbers.
        {R"(SELECT Nr, Name FROM "t.dat" WHERE Band='432' UNION SELECT -5, 'N' FROM "t.dat"
            WHERE Nr=3 ORDER BY Nr)",
         {"-5|N", "1|A"}},
        // The first SELECT's constants name the result; a text column is as wide as its
        // longest text.
        {R"(SELECT 'x', 7 FROM "t.dat" WHERE Nr=1 UNION SELECT 'longer', Nr FROM "t.dat"
            WHERE Nr=2 ORDER BY Column1)",
         {"longer|2", "x|7"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rows(QString::fromLatin1(c.sql)), c.rows) << c.sql;
    }
}

TEST_F(UnionQueryTest, ReadsAnotherTableFileInTheSameUnion) {
    {
        auto other = NewTable(QStringLiteral("other"));
        other->CreateTable(Fields(), Indexes());
        other->Open();
        other->AppendRecord({QStringLiteral("D"), QStringLiteral("50"), 1});
        other->AppendRecord({QStringLiteral("A"), QStringLiteral("144"), 9});
    }
    const QString absolute = Query::QuotedName(Dir() + QStringLiteral("other.dat"));
    // t.dat gives C|144 and A|144 (Nr 3 and 9), other.dat gives D|50 and A|144; the duplicate
    // A|144 comes once.
    EXPECT_EQ(Rows(QStringLiteral(R"(SELECT Name, Band FROM "t.dat" WHERE Nr>2 UNION
                                     SELECT Name, Band FROM %1 ORDER BY Name, Band)")
                       .arg(absolute)),
              (QStringList{"A|144", "C|144", "D|50"}));
}

TEST_F(UnionQueryTest, AParameterIsAValueWhateverItHolds) {
    const QString select = QStringLiteral(
        R"(SELECT Name, Band FROM "t.dat" WHERE Name=:Who UNION SELECT :WHO, 'p' FROM "t.dat"
           WHERE Nr=2 ORDER BY Name, Band)");
    // :Who and :WHO both take the value set as who. With C the first SELECT finds C of band 144,
    // and the second, matching only B (Nr 2), yields C|p.
    EXPECT_EQ(Rows(select, QStringLiteral("C")), (QStringList{"C|144", "C|p"}));
    // Quotes and query words in the value change nothing: it is one text, cut to the field.
    for (const QString& hostile :
         {QStringLiteral("' OR ''='"), QStringLiteral("x' UNION SELECT Name, Band FROM \"t.dat"),
          QStringLiteral("A'; DROP TABLE rows; --")}) {
        // No Name equals these values, so only the second SELECT gives a row; its first column is
        // as wide as Name, 8 characters, hence left(8).
        EXPECT_EQ(Rows(select, hostile), (QStringList{hostile.left(8) + QStringLiteral("|p")}))
            << hostile.toStdString();
    }
    EXPECT_EQ(Rows(QStringLiteral(R"(SELECT Name FROM "t.dat" ORDER BY Nr)")).size(), 4)
        << "the table is whole";
}

// Refused: unequal column counts, * against one column, a dangling UNION, ORDER BY a field not in
// the result, number meeting text, a missing file, an unset parameter, minus before text.
TEST_F(UnionQueryTest, RefusesUnionsThatDoNotFit) {
    for (const char* sql : {
             R"(SELECT Name FROM "t.dat" UNION SELECT Name, Band FROM "t.dat")",
             R"(SELECT * FROM "t.dat" UNION SELECT Name FROM "t.dat")",
             R"(SELECT Name FROM "t.dat" UNION)",
             R"(SELECT Name FROM "t.dat" UNION SELECT Name FROM "t.dat" ORDER BY Band)",
             R"(SELECT Nr FROM "t.dat" UNION SELECT 'abc' FROM "t.dat")",
             R"(SELECT Name FROM "t.dat" UNION SELECT Name FROM "missing.dat")",
             R"(SELECT :Nobody FROM "t.dat")",
             R"(SELECT Name FROM "t.dat" WHERE Name=:Nobody)",
             R"(SELECT - 'a' FROM "t.dat")",
         }) {
        Query query(engine_);
        query.SetDatabaseName(Dir());
        query.SetSQL(QString::fromLatin1(sql));
        EXPECT_THROW(query.Open(), DbError) << sql;
        EXPECT_FALSE(query.Active());
    }
}
