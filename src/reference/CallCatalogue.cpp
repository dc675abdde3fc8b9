/*
 * Interns call texts into parallel columns, working out each new entry's base call and suffix
 * start at once and its prefix only when first asked for.
 */
#include "reference/CallCatalogue.h"

#include "reference/CallParts.h"

namespace orvanto {

CallCatalogue::Id CallCatalogue::Find(std::string_view text) const {
    const auto it = ids_.find(text);
    return it == ids_.end() ? kNone : it->second;
}

CallCatalogue::Id CallCatalogue::Intern(std::string_view text) {
    if (const Id known = Find(text); known != kNone) {
        return known;
    }
    // The deque keeps this string, and the views used as map keys, in place while later texts,
    // including the base call below, are added.
    const std::string& stored = texts_.emplace_back(text);
    const auto id = static_cast<Id>(views_.size());
    views_.emplace_back(stored);
    base_.push_back(id);
    suffixStart_.push_back(static_cast<std::uint32_t>(SuffixStart(stored)));
    prefix_.emplace_back();
    prefixKnown_.push_back(false);
    ids_.emplace(views_.back(), id);
    if (stored.find('/') != std::string::npos) {
        // A base call holds no "/", so it is its own base call.
        const Id base = Intern(Znak(QString::fromStdString(stored)).toStdString());
        // Written by index, since the recursive Intern may reallocate base_.
        base_[id] = base;
    }
    return id;
}

QString CallCatalogue::QText(Id id) const {
    const std::string_view text = Text(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const std::string& CallCatalogue::PrefixOf(Id id) {
    // The returned reference points into prefix_, so hold it only until the next Intern grows that
    // vector.
    if (!prefixKnown_[id]) {
        prefix_[id] = Prefix(QText(id)).toStdString();
        prefixKnown_[id] = true;
    }
    return prefix_[id];
}

}  // namespace orvanto
