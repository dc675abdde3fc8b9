#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanto {

// Texts (calls, suffixes) packed one after another into one buffer, so that a search for a
// piece of text runs over contiguous memory instead of visiting each text. Record i is the
// i-th text appended. Control characters of a text are held as "?", which no search piece
// holds, so they never match.
class CallBuffer {
public:
    struct Hit {
        int record;
        int offset;  // of the first occurrence in the record's text
    };

    // A text to insert before a record (Count() for after the last).
    struct Insertion {
        int before;
        std::string_view text;
    };

    void Clear();
    void Reserve(std::size_t records, std::size_t bytes);
    void Append(std::string_view text);
    // Inserts the texts, ordered by their record numbers, which count the records held now;
    // texts before one record keep their order. A single pass over the buffer, however many.
    void Insert(std::span<const Insertion> insertions);

    int Count() const { return static_cast<int>(begin_.size()) - 1; }
    std::string_view At(int record) const;
    // Bytes of all texts with their separators.
    std::string_view Bytes() const { return {data_.data(), ContentSize()}; }

    // The first occurrence of the needle in each record that holds it, in record order. An
    // empty needle is in no record. Stops when visit returns false.
    template <typename Visit>
    void ForEachRecordContaining(std::string_view needle, Visit&& visit) const {
        if (needle.empty() || !IsSearchable(needle)) {
            return;
        }
        std::size_t from = 0;
        int record = 0;
        for (;;) {
            const std::size_t at = FindFrom(from, needle);
            if (at == kNotFound) {
                return;
            }
            record = RecordAt(at, record);
            if (!visit(record, static_cast<int>(at - begin_[static_cast<std::size_t>(record)]))) {
                return;
            }
            from = begin_[static_cast<std::size_t>(record) + 1];
        }
    }

    void FindInEachRecord(std::string_view needle, std::vector<Hit>& hits) const;

private:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    static constexpr std::size_t kPadding = 32;

    std::size_t ContentSize() const { return begin_.back(); }
    static bool IsSearchable(std::string_view needle);
    // Writes the text with its separator at the end of the bytes.
    static void Put(std::string& bytes, std::size_t& end, std::string_view text);
    // The first occurrence of the needle at or after the offset.
    std::size_t FindFrom(std::size_t from, std::string_view needle) const;
    // The record holding the offset, searching forward from a record at or before it.
    int RecordAt(std::size_t offset, int hint) const;

    // Texts separated by "\n", followed by zero bytes so that a scan may read a block past the
    // last text.
    std::string data_ = std::string(kPadding, '\0');
    // Where each record starts, and one entry more: where the next would start.
    std::vector<std::uint32_t> begin_ = {0};
};

}  // namespace orvanto
