#pragma once

#include <QString>
#include <QStringList>
#include <utility>

namespace orvanto {

class Settings;

// The DX cluster nodes the operator keeps, each "host:port", and which one "DXC" connects to.
struct ClusterList {
    static constexpr int kNoDefault = -1;
    static inline const QString kDefaultPort = QStringLiteral("23");

    QStringList entries;
    int defaultIndex = kNoDefault;

    // [DXClusterList] and [DXCluster]. A default that names no entry reads as none; writing
    // erases [DXClusterList] first, so a shortened list leaves no stale entry behind.
    static ClusterList Load(const Settings& settings);
    void Save(Settings& settings) const;

    bool HasDefault() const { return defaultIndex >= 0 && defaultIndex < entries.size(); }
    // The default entry; empty without one.
    QString DefaultCluster() const { return HasDefault() ? entries.at(defaultIndex) : QString(); }

    // An entry's host and port, split at the first ":"; without one the port is "23".
    static std::pair<QString, QString> Split(const QString& entry);
    static QString Join(const QString& host, const QString& port) { return host + u':' + port; }
};

}  // namespace orvanto
