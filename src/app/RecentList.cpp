/*
 * Keeps the recent-file list in memory and moves it to and from the settings file: Read refills it
 * only through Add, and Write replaces the whole section inside one IniFile batch.
 */
#include "app/RecentList.h"

#include "platform/IniFile.h"

namespace orvanto {

namespace {

const QString kSection = QStringLiteral("RecentFiles");

QString ItemKey(int i) {
    // The trailing digit is the File menu's index in the main menu.
    return QStringLiteral("Item%1%2").arg(i).arg(0);
}

}  // namespace

void TRecentList::Read(const IniFile& file) {
    entries_.clear();
    for (int i = kMaximum - 1; i >= 0; --i) {
        Add(file.ReadString(kSection, ItemKey(i), QString()));
    }
}

bool TRecentList::Write(IniFile& file) const {
    IniFile::Batch batch(file);
    file.EraseSection(kSection);
    for (int i = 0; i < entries_.size(); ++i) {
        file.WriteString(kSection, ItemKey(i), entries_[i]);
    }
    return batch.Finish();
}

void TRecentList::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Removing before prepending keeps each path once: adding the third entry again makes it first
    // and leaves the other four behind it.
    entries_.removeOne(path);
    entries_.prepend(path);
    while (entries_.size() > kMaximum) {
        entries_.removeLast();
    }
}

}  // namespace orvanto
