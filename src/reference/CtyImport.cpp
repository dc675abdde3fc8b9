/*
 * Turns a cty.dat-style country file into country table rows. ImportCty reads the file, ParseCty
 * runs a fresh CtyParser over its lines, and WriteCountryTable writes the rows as "Country.new" in
 * one transaction, then renames its files over the country table. The parser keeps its mode
 * between lines: header mode gathers an entity line's colon-ended fields, and alias mode reads
 * aliases until ";". EnsureCountryTable imports only when the table is missing.
 */
#include "reference/CtyImport.h"

#include "db/DbError.h"
#include "db/Table.h"
#include "db/TableEngine.h"
#include "platform/AtomicFile.h"
#include "reference/CountryTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace orvanto {

namespace {

// A country file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// Fields of an entity line, each ended by ":"; the eighth colon starts the entity.
constexpr int kEntityFields = 8;
const QLatin1String kEntityFormat("\"Name: CQ: ITU: Continent: Lat: Lon: TZ: Prefix:\"");

// Only ASCII letters, digits and "/"; a leading "=" is handled apart by EndAlias.
bool IsCallCharacter(QChar ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') ||
           ch == u'/';
}

bool IsCallText(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsCallCharacter);
}

// The closing character of an alias override; "~" closes itself. Any other character gets a null
// QChar, and EndAlias then keeps it as part of the prefix.
QChar ClosingOf(QChar open) {
    switch (open.unicode()) {
        case u'(':
            return u')';
        case u'[':
            return u']';
        case u'<':
            return u'>';
        case u'{':
            return u'}';
        case u'~':
            return u'~';
        default:
            return QChar();
    }
}

// Single-use: line_, result_ and the mode are never reset, so ParseCty makes a new parser for each
// call.
class CtyParser {
public:
    CtyParseResult Parse(const QByteArray& bytes);

private:
    bool Fail(const QString& message) {
        result_.error = message;
        result_.errorLine = line_;
        return false;
    }
    bool ParseLine(const QByteArray& text);
    bool EndHeaderLine();
    bool StartEntity();
    bool EndAlias();

    CtyParseResult result_;
    int line_ = 0;
    // True from the completion of an entity line's eighth field up to its ";".
    bool inAliases_ = false;
    QStringList fields_;
    // Text since the last separator; in alias mode it carries over line ends, so only "," or ";"
    // ends an alias.
    QString current_;
    QString entityName_;
    // Lets ParseLine tell a ninth field from a next entity line met before ";".
    int entityLine_ = 0;
    QString basePrefix_;
    bool approved_ = true;
};

CtyParseResult CtyParser::Parse(const QByteArray& bytes) {
    QByteArray text = bytes;
    // Dropped so that its three bytes do not join the first entity's name.
    if (text.startsWith("\xEF\xBB\xBF")) {
        text.remove(0, 3);
    }
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        ++line_;
        // A "\r" is cut only at the line end, so CRLF files read like LF files while an inner "\r"
        // still fails the byte check.
        if (!ParseLine(line.endsWith('\r') ? line.chopped(1) : line)) {
            return result_;
        }
    }
    // Corrected before the end-of-file checks below, whose Fail records line_, so that it names
    // the last real line.
    if (text.endsWith('\n')) {
        --line_;  // the empty piece after the last line end is no line of its own
    }
    // Aliases still open: the message names the entity and its own line.
    if (inAliases_) {
        Fail(QStringLiteral("the file ends inside entity \"%1\" (line %2): its aliases do not "
                            "end with ';'")
                 .arg(entityName_)
                 .arg(entityLine_));
    } else if (result_.entities == 0) {
        Fail(QStringLiteral("no entity line %1 in the file").arg(kEntityFormat));
    }
    return result_;
}

bool CtyParser::ParseLine(const QByteArray& text) {
    // Control bytes other than tab, and DEL, fail the whole line before any of it is read.
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value < 0x20 && value != '\t') || value == 0x7f) {
            return Fail(QStringLiteral("byte 0x%1 does not belong in a country file")
                            .arg(value, 2, 16, QLatin1Char('0')));
        }
    }
    // Everything but an entity's name is plain ASCII; bytes above it stand as themselves
    // and fail the checks of the fields they are in.
    const QString line = QString::fromLatin1(text);
    // In header mode each ":" closes a field; once the eighth closes, StartEntity switches modes
    // and the rest of the same line is read as aliases.
    for (const QChar ch : line) {
        if (!inAliases_) {
            if (ch == u':') {
                fields_ << current_.trimmed();
                current_.clear();
                if (fields_.size() == kEntityFields && !StartEntity()) {
                    return false;
                }
            } else {
                current_ += ch;  // a name may hold "," ("Juan de Nova, Europa")
            }
            continue;
        }
        // Each "," or ";" ends an alias; ";" also counts the entity and returns to header mode.
        if (ch == u',' || ch == u';') {
            if (!EndAlias()) {
                return false;
            }
            if (ch == u';') {
                ++result_.entities;
                inAliases_ = false;
            }
        } else if (ch == u':' && line_ == entityLine_) {
            return Fail(
                QStringLiteral("the entity line has more than %1 fields").arg(kEntityFields));
        } else if (ch == u':') {
            return Fail(QStringLiteral("the aliases of entity \"%1\" (line %2) do not end with "
                                       "';' before this line")
                            .arg(entityName_)
                            .arg(entityLine_));
        } else {
            current_ += ch;
        }
    }
    // In alias mode the aliases go on to the next line; in header mode EndHeaderLine checks that
    // nothing is left over.
    return inAliases_ || EndHeaderLine();
}

// An entity line stands on a line of its own.
bool CtyParser::EndHeaderLine() {
    // No field yet: a blank line passes, while text with no ":" is neither an entity line nor part
    // of one.
    if (fields_.isEmpty()) {
        if (current_.trimmed().isEmpty()) {
            current_.clear();
            return true;
        }
        return Fail(QStringLiteral("expected an entity line %1").arg(kEntityFormat));
    }
    return Fail(QStringLiteral("the entity line is cut short: %1 of %2 fields")
                    .arg(fields_.size())
                    .arg(kEntityFields));
}

bool CtyParser::StartEntity() {
    // Field order: name, CQ zone, ITU zone, continent, latitude, longitude, time offset, primary
    // prefix; the continent is not checked.
    entityName_ = fields_[0];
    entityLine_ = line_;
    if (entityName_.isEmpty()) {
        return Fail(QStringLiteral("the entity line has no name"));
    }
    const auto field = [this](int i) { return fields_[i]; };
    bool ok = false;
    for (int i : {1, 2}) {
        // With ok, an empty or non-numeric zone fails instead of reading as 0.
        field(i).toInt(&ok);
        if (!ok) {
            return Fail(QStringLiteral("entity \"%1\": the %2 zone \"%3\" is not a number")
                            .arg(entityName_, i == 1 ? QStringLiteral("CQ") : QStringLiteral("ITU"),
                                 field(i)));
        }
    }
    for (int i : {4, 5, 6}) {
        field(i).toDouble(&ok);
        if (!ok) {
            return Fail(
                QStringLiteral("entity \"%1\": \"%2\" is not a number").arg(entityName_, field(i)));
        }
    }
    QString primary = field(7);
    // A leading "*" makes the entity's rows not approved; it is removed before the check below,
    // though the error message shows the field as written.
    approved_ = !primary.startsWith(u'*');
    if (!approved_) {
        primary.remove(0, 1);
    }
    if (!IsCallText(primary) || primary.size() > CountryTable::kBasePrefixSize) {
        return Fail(QStringLiteral("entity \"%1\": \"%2\" is not a prefix of at most %3 "
                                   "characters")
                        .arg(entityName_, field(7))
                        .arg(CountryTable::kBasePrefixSize));
    }
    basePrefix_ = primary;
    fields_.clear();
    current_.clear();
    inAliases_ = true;
    return true;
}

bool CtyParser::EndAlias() {
    const QString alias = current_.trimmed();
    current_.clear();
    // Empty aliases, as from ",," or a "," just before ";", give no row.
    if (alias.isEmpty()) {
        return true;
    }
    QString prefix;
    // Characters inside an override are skipped by jumping to its closing character: "AB(4)[7]"
    // gives "AB", and "=K1ABC<1/2>" gives "=K1ABC".
    for (qsizetype i = 0; i < alias.size(); ++i) {
        const QChar closing = ClosingOf(alias[i]);
        if (closing.isNull()) {
            prefix += alias[i];
            continue;
        }
        const qsizetype end = alias.indexOf(closing, i + 1);
        if (end < 0) {
            return Fail(QStringLiteral("alias \"%1\" of entity \"%2\": '%3' is not closed")
                            .arg(alias, entityName_, alias[i]));
        }
        i = end;
    }
    // Only the call after "=" is checked, so "=" alone fails as empty text.
    const bool exact = prefix.startsWith(u'=');
    if (!IsCallText(exact ? prefix.mid(1) : prefix)) {
        return Fail(QStringLiteral("alias \"%1\" of entity \"%2\" is not a prefix or a call")
                        .arg(alias, entityName_));
    }
    if (prefix.size() > CountryTable::kPrefixSize) {
        return Fail(QStringLiteral("alias \"%1\" of entity \"%2\" is longer than %3 characters")
                        .arg(alias, entityName_)
                        .arg(CountryTable::kPrefixSize));
    }
    // Uppercased to match the uppercased calls that CountryTable::BasePrefix looks up; the base
    // prefix is stored as written.
    result_.rows.push_back({prefix.toUpper(), basePrefix_, approved_});
    return true;
}

QString BuildingName() {
    return CountryTable::kTableName + QStringLiteral(".new");
}

// Writes the rows to a table under a temporary name and puts it in the place of the country
// table once it is complete.
QString WriteCountryTable(TableEngine& engine, const QString& directory,
                          const std::vector<CountryRow>& rows) {
    const QString building = BuildingName();
    engine.DeleteTable(directory, building);
    // Any DbError from creating, filling or committing deletes the partial table and leaves the
    // country table untouched.
    try {
        Table table(engine);
        table.SetDatabaseName(directory);
        table.SetTableName(building);
        table.CreateTable(CountryTable::Fields(), CountryTable::Indexes());
        table.Open();
        table.StartTransaction();
        for (const CountryRow& row : rows) {
            table.AppendRecord({row.prefix, row.basePrefix, row.iaruApproved});
        }
        table.Commit();
        table.Close();
    } catch (const DbError& error) {
        engine.DeleteTable(directory, building);
        return QStringLiteral("Cannot build the country table in %1: %2")
            .arg(directory, error.Message());
    }
    const QString target = CountryTable::kTableName;
    // A journal left beside the old table by a crash must not be played into the new one.
    QFile::remove(TableEngine::DataFile(directory, target) + QStringLiteral("-journal"));
    // Both tables have the same index catalogue, so the order of the two renames does not
    // matter to a reader; the data file's rename is the step that swaps the tables.
    if (!ReplaceFile(TableEngine::IndexFile(directory, building),
                     TableEngine::IndexFile(directory, target)) ||
        !ReplaceFile(TableEngine::DataFile(directory, building),
                     TableEngine::DataFile(directory, target))) {
        // On a failed rename the new table's leftover files are removed and a message is returned.
        engine.DeleteTable(directory, building);
        return QStringLiteral("Cannot put the new country table in place in %1").arg(directory);
    }
    return {};
}

}  // namespace

CtyParseResult ParseCty(const QByteArray& bytes) {
    return CtyParser().Parse(bytes);
}

CtyImportResult ImportCty(TableEngine& engine, const QString& ctyFile, const QString& directory) {
    CtyImportResult result;
    QFile file(ctyFile);
    if (QFileInfo(ctyFile).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read the country file %1").arg(ctyFile);
        return result;
    }
    if (file.size() > kMaxFileSize) {
        result.error = QStringLiteral("%1 is too large to be a country file").arg(ctyFile);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error =
            QStringLiteral("Cannot read the country file %1: %2").arg(ctyFile, file.errorString());
        return result;
    }
    const CtyParseResult parsed = ParseCty(bytes);
    if (!parsed.error.isEmpty()) {
        result.error =
            QStringLiteral("%1, line %2: %3").arg(ctyFile).arg(parsed.errorLine).arg(parsed.error);
        return result;
    }
    result.error = WriteCountryTable(engine, directory, parsed.rows);
    // Counts and built are set only when the table was written; on failure they stay 0 and false.
    if (result.Ok()) {
        result.entities = parsed.entities;
        result.records = static_cast<int>(parsed.rows.size());
        result.built = true;
    }
    return result;
}

CtyImportResult EnsureCountryTable(TableEngine& engine, const QString& programDirectory,
                                   const QString& systemCtyFile) {
    // A table in place yields a default result: Ok, with built false.
    if (engine.Exists(programDirectory, CountryTable::kTableName)) {
        return {};
    }
    if (!QFile::exists(systemCtyFile)) {
        CtyImportResult result;
        result.error = QStringLiteral(
                           "There is no country table Country.dat, and the country "
                           "file %1 to build it from is not installed")
                           .arg(systemCtyFile);
        return result;
    }
    return ImportCty(engine, systemCtyFile, programDirectory);
}

}  // namespace orvanto
