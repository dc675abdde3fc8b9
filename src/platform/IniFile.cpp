/*
 * Keeps an INI file in memory as sections in file order, each holding its entries in file order,
 * beside case-folded indexes from name to position. Open and FromText fill them, and the Read
 * calls look names up through the indexes. Each Write or EraseSection changes memory, then Flush
 * rewrites the whole file through ToText and WriteFileAtomically. While a Batch lives, batchDepth_
 * holds Flush back until the outermost one finishes. An empty path keeps everything in memory
 * only, and a file found unreadable is never written.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <cstddef>

namespace orvanto {

namespace {

// Section and key names compare without regard to case: the index holds them case-folded.
QString IndexName(const QString& name) {
    // Example: "CQZone" and "cqzone" fold to one index key and find the same entry, which keeps
    // the spelling it was first inserted with.
    return name.toCaseFolded();
}

}  // namespace

const IniFile::Entry* IniFile::Section::Find(const QString& key) const {
    const auto it = positions.find(IndexName(key));
    return it == positions.end() ? nullptr : &entries[it->second];
}

IniFile::Entry& IniFile::Section::Insert(const QString& key, bool* added) {
    // try_emplace adds only an absent key, giving it the position it will have at the end of
    // entries. Example: with two entries, a new key maps to 2 and is pushed to index 2; an
    // existing key keeps its position and its value.
    const auto [it, isNew] = positions.try_emplace(IndexName(key), entries.size());
    if (isNew) {
        entries.push_back(Entry{key, QString()});
    }
    if (added != nullptr) {
        *added = isNew;
    }
    return entries[it->second];
}

IniFile::IniFile(const QString& path) {
    Open(path);
}

// Clearing first means a missing file leaves nothing of the previous one. The path is still kept,
// so later writes create the file.
void IniFile::Open(const QString& path) {
    path_ = path;
    Clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        FromText(DecodeText(file.readAll()));
    }
    // A file that is there but cannot be read is never overwritten with the defaults.
    unreadable_ = file.exists() && !file.isOpen();
}

// Without a path, Flush writes nothing, so later changes stay in memory.
void IniFile::Release() {
    path_.clear();
    unreadable_ = false;
    Clear();
}

void IniFile::Clear() {
    sections_.clear();
    sectionPositions_.clear();
}

void IniFile::FromText(const QString& text) {
    Clear();
    Section* current = nullptr;
    // Split on LF only; trimmed() then drops the CR of CR LF line ends and any surrounding blanks.
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        // Blank lines and lines starting with ';' are skipped.
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // Example: in "[Main]" close is 5, so mid(1, 4) gives "Main"; without ']' the name is
            // the rest of the line after '['.
            const qsizetype close = line.indexOf(u']');
            // A section named twice continues the first one.
            current = &InsertSection(line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no '=' and lines whose '=' comes first ("=x"). Key lines before any
        // section header are dropped as well.
        if (eq <= 0 || current == nullptr) {
            continue;
        }
        // The first line of a key counts; later ones of the same key are ignored.
        bool added = false;
        Entry& entry = current->Insert(line.left(eq).trimmed().toString(), &added);
        if (added) {
            // The value is everything after the first '=', trimmed, so "a = b=c" gives key "a" and
            // value "b=c".
            entry.value = line.mid(eq + 1).trimmed().toString();
        }
    }
}

QString IniFile::ToText() const {
    QString text;
    for (const Section& section : sections_) {
        // CR LF line ends and a blank line after each section; names and keys keep their stored
        // spelling.
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Entry& entry : section.entries) {
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    const auto it = sectionPositions_.find(IndexName(name));
    return it == sectionPositions_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::InsertSection(const QString& name) {
    const auto [it, added] = sectionPositions_.try_emplace(IndexName(name), sections_.size());
    if (added) {
        sections_.push_back(Section{name, {}, {}});
    }
    return sections_[it->second];
}

const IniFile::Entry* IniFile::FindEntry(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    return s == nullptr ? nullptr : s->Find(key);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const Entry* entry = FindEntry(section, key);
    return entry != nullptr ? entry->value : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const Entry* entry = FindEntry(section, key);
    if (entry == nullptr) {
        return def;
    }
    bool ok = false;
    const int value = entry->value.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    // The default goes in as 1 or 0, so "2" reads as true and "yes" reads as def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break inside a value would start a new line in the file.
    QString clean = value;
    // Example: "a\r\nb" becomes "a  b".
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    // The section and the key are appended at the end when they are absent.
    InsertSection(section).Insert(key).value = clean;
    return Flush();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::EraseSection(const QString& section) {
    // An absent section needs no write and counts as success.
    const auto it = sectionPositions_.find(IndexName(section));
    if (it == sectionPositions_.end()) {
        return true;
    }
    const std::size_t erased = it->second;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(erased));
    sectionPositions_.erase(it);
    // Positions after the erased one move down by one. Example: erasing the section at 1 out of 0,
    // 1, 2 turns 2 into 1.
    for (auto& [name, position] : sectionPositions_) {
        if (position > erased) {
            --position;
        }
    }
    return Flush();
}

bool IniFile::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return FindEntry(section, key) != nullptr;
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const Section& s : sections_) {
        names << s.name;
    }
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        for (const Entry& e : s->entries) {
            keys << e.key;
        }
    }
    return keys;
}

bool IniFile::SaveAs(const QString& path) const {
    return WriteFileAtomically(path, ToText().toUtf8());
}

bool IniFile::Flush() const {
    // Inside a batch this reports success; the real write happens when the outermost Batch
    // finishes.
    if (batchDepth_ > 0) {
        return true;
    }
    // An empty path counts as success without a write; an unreadable file gives false and is left
    // as it is.
    return path_.isEmpty() || (!unreadable_ && SaveAs(path_));
}

}  // namespace orvanto
