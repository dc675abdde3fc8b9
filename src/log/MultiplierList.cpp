/*
 * Adds keys to the band's hash set and reports whether a key was new by comparing the set's size
 * before and after; Sorted copies the keys into a list and sorts it.
 */
#include "log/MultiplierList.h"

#include <algorithm>

namespace orvanto {

bool MultiplierList::Add(const QString& key) {
    const auto before = keys_.size();
    keys_.insert(key);
    return keys_.size() != before;
}

QStringList MultiplierList::Sorted() const {
    QStringList keys(keys_.cbegin(), keys_.cend());
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace orvanto
