#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace orvanto {

// An INI settings file with Windows semantics: section and key names compare without regard
// to case, lines are "key=value", and every change is written through to disk at once
// (a temporary file renamed over the old one, so a crash never leaves half a file).
class IniFile {
public:
    // Holds back the writes to disk while it lives and writes once at its end: for a group of
    // keys that belongs together (a whole contest header).
    class Batch {
    public:
        explicit Batch(IniFile& file) : file_(file) { ++file_.batchDepth_; }
        ~Batch() { Finish(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch now; false when the file could not be written.
        bool Finish() {
            if (finished_) {
                return true;
            }
            finished_ = true;
            return --file_.batchDepth_ > 0 || file_.Flush();
        }

    private:
        IniFile& file_;
        bool finished_ = false;
    };

    IniFile() = default;
    explicit IniFile(const QString& path);

    // Reads the file; a missing or unreadable file gives an empty set of sections.
    void Open(const QString& path);
    void Release();
    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not a decimal integer reads as the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // "0" is false and any other integer true; a value that is not an integer reads as the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Each write goes to disk before it returns; false when the file could not be written
    // (the value is kept in memory all the same).
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool EraseSection(const QString& section);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // The whole file as text, as it is written to disk.
    QString ToText() const;
    // Replaces the contents with the parsed text (no write).
    void FromText(const QString& text);
    // Writes the contents to another file, atomically.
    bool SaveAs(const QString& path) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    // Keys in file order, found through an index by their case-folded names.
    struct Section {
        QString name;
        std::vector<Entry> entries;
        std::unordered_map<QString, std::size_t> positions;

        const Entry* Find(const QString& key) const;
        // The entry of the key, appended with an empty value when it is not there yet (then
        // added, when given, is set).
        Entry& Insert(const QString& key, bool* added = nullptr);
    };

    const Section* FindSection(const QString& name) const;
    // The section of the name, appended when it is not there yet.
    Section& InsertSection(const QString& name);
    const Entry* FindEntry(const QString& section, const QString& key) const;
    void Clear();
    bool Flush() const;

    QString path_;
    bool unreadable_ = false;
    int batchDepth_ = 0;
    // Sections in file order, found through an index by their case-folded names.
    std::vector<Section> sections_;
    std::unordered_map<QString, std::size_t> sectionPositions_;
};

}  // namespace orvanto
