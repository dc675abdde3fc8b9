/*
 * Reads and writes the operator's cluster list through Settings. Load rebuilds the entries from a
 * stored count and keys numbered from 1, Save erases that section and writes it again, and Split
 * takes an entry's host and port apart.
 */
#include "net/ClusterList.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <algorithm>

namespace orvanto {

ClusterList ClusterList::Load(const Settings& settings) {
    // A damaged count does not make a list of millions of empty entries.
    constexpr int kMaxClusters = 1000;
    ClusterList list;
    // The keys run from "1" to count, so a count of zero or less loads no entry at all.
    const int count = std::min(settings.Integer(setting::ClusterCount), kMaxClusters);
    for (int n = 1; n <= count; ++n) {
        list.entries.append(settings.Text(setting::Cluster, QString::number(n)));
    }
    list.defaultIndex = settings.Integer(setting::DefaultDXCluster);
    if (!list.HasDefault()) {
        list.defaultIndex = kNoDefault;
    }
    return list;
}

void ClusterList::Save(Settings& settings) const {
    IniFile::Batch batch(settings.File());
    settings.File().EraseSection(QString::fromLatin1(setting::ClusterCount.section));
    settings.SetInteger(setting::ClusterCount, static_cast<int>(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        settings.SetText(setting::Cluster, entries.at(i), QString::number(i + 1));
    }
    // defaultIndex is written as it stands, kNoDefault included; Load checks it against the list
    // again.
    settings.SetInteger(setting::DefaultDXCluster, defaultIndex);
    batch.Finish();
}

std::pair<QString, QString> ClusterList::Split(const QString& entry) {
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0) {
        // For example, "node:7300" gives {"node", "7300"} and "node" gives {"node", "23"}. Only
        // the first colon splits, so "a:b:c" gives {"a", "b:c"}.
        return {entry, kDefaultPort};
    }
    return {entry.left(colon), entry.mid(colon + 1)};
}

}  // namespace orvanto
