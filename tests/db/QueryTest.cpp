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
