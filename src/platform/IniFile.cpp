#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <algorithm>

namespace orvanto {

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

IniFile::IniFile(const QString& path) {
    Open(path);
}

void IniFile::Open(const QString& path) {
    path_ = path;
    sections_.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        FromText(DecodeText(file.readAll()));
    }
    // A file that is there but cannot be read is never overwritten with the defaults.
    unreadable_ = file.exists() && !file.isOpen();
}

void IniFile::Release() {
    path_.clear();
    unreadable_ = false;
    sections_.clear();
}

void IniFile::FromText(const QString& text) {
    sections_.clear();
    Section* current = nullptr;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            current = FindSection(name);
            if (current == nullptr) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || current == nullptr) {
            continue;
        }
        const QString key = line.left(eq).trimmed().toString();
        const QString value = line.mid(eq + 1).trimmed().toString();
        auto it = std::find_if(current->entries.begin(), current->entries.end(),
                               [&](const Entry& e) { return SameName(e.key, key); });
        if (it == current->entries.end()) {
            current->entries.push_back(Entry{key, value});
        }
    }
}

QString IniFile::ToText() const {
    QString text;
    for (const Section& section : sections_) {
        text += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Entry& entry : section.entries) {
            text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (const Section& section : sections_) {
        if (SameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const IniFile::Entry* IniFile::FindEntry(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) {
        return nullptr;
    }
    for (const Entry& entry : s->entries) {
        if (SameName(entry.key, key)) {
            return &entry;
        }
    }
    return nullptr;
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
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // A line break inside a value would start a new line in the file.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Section* s = FindSection(section);
    if (s == nullptr) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    auto it = std::find_if(s->entries.begin(), s->entries.end(),
                           [&](const Entry& e) { return SameName(e.key, key); });
    if (it == s->entries.end()) {
        s->entries.push_back(Entry{key, clean});
    } else {
        it->value = clean;
    }
    return Flush();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::EraseSection(const QString& section) {
    const auto before = sections_.size();
    std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
    return before == sections_.size() || Flush();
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
    if (batchDepth_ > 0) {
        return true;
    }
    return path_.isEmpty() || (!unreadable_ && SaveAs(path_));
}

}  // namespace orvanto
