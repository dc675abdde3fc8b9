#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvanto {

// Every distinct call text the partial-call search has met (library calls, log calls, their
// base calls), each under a number, with the parts the search compares worked out once: the
// base call, the suffix and, when first asked for, the prefix. Texts are UTF-8. Numbers stay
// valid for the life of the catalogue.
class CallCatalogue {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = static_cast<Id>(-1);

    CallCatalogue() = default;
    CallCatalogue(const CallCatalogue&) = delete;
    CallCatalogue& operator=(const CallCatalogue&) = delete;

    // The number of the text, adding it (and its base call) when it is new.
    Id Intern(std::string_view text);
    // kNone for a text not in the catalogue.
    Id Find(std::string_view text) const;

    std::size_t Size() const { return views_.size(); }
    std::string_view Text(Id id) const { return views_[id]; }
    QString QText(Id id) const;
    // The base call (Znak); kNone for kNone.
    Id Base(Id id) const { return id == kNone ? kNone : base_[id]; }
    // The suffix (Suffix): a tail of the text.
    std::string_view SuffixOf(Id id) const { return views_[id].substr(suffixStart_[id]); }
    // The prefix without its area digit (Prefix).
    const std::string& PrefixOf(Id id);

private:
    // Column by column, so that a pass over many calls reading one part stays in few cache
    // lines.
    std::deque<std::string> texts_;  // stable addresses for the views
    std::vector<std::string_view> views_;
    std::vector<Id> base_;
    std::vector<std::uint32_t> suffixStart_;
    std::vector<std::string> prefix_;
    std::vector<bool> prefixKnown_;
    std::unordered_map<std::string_view, Id> ids_;
};

}  // namespace orvanto
