#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace orvanto {

// A band's multiplier keys ("72-CW"): each key once, looked up by hash, listed in sorted order.
class MultiplierList {
public:
    bool Contains(const QString& key) const { return keys_.contains(key); }
    // False when the key was there already.
    bool Add(const QString& key);
    int Size() const { return static_cast<int>(keys_.size()); }
    bool IsEmpty() const { return keys_.isEmpty(); }
    void Clear() { keys_.clear(); }
    QStringList Sorted() const;

    friend bool operator==(const MultiplierList&, const MultiplierList&) = default;

private:
    QSet<QString> keys_;
};

}  // namespace orvanto
