/*
 * Stores many short texts in one contiguous string for fast substring search. Each record is
 * followed by a newline, control bytes in it become '?', and zero padding ends the string so SIMD
 * loads may run past the content. begin_ holds each record's start offset plus one entry for the
 * end of the content, so record i spans begin_[i] to begin_[i+1], minus its separator. A search
 * scans the whole content at once, and RecordAt maps each hit offset back to its record.
 * Searchable needles contain no control byte and the separator is one, so a match never spans two
 * records.
 */
#include "reference/CallBuffer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvanto {

namespace {

constexpr char kSeparator = '\n';

bool IsControl(char byte) {
    return static_cast<unsigned char>(byte) < 0x20;
}

#if defined(__SSE2__)
// Compares the needle's first and last byte at sixteen positions at once and checks the bytes
// between them only where both agree. The buffer is padded, so a block may reach 15 bytes past
// the last position an occurrence can start at.
std::size_t FindIn(const char* bytes, std::size_t size, std::size_t from, std::string_view needle,
                   std::size_t notFound) {
    const std::size_t length = needle.size();
    if (length > size || from > size - length) {
        return notFound;
    }
    const std::size_t lastStart = size - length;
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    // Each pass tests the sixteen starts i..i+15; bit k of mask is set when start i+k matches on
    // both end bytes.
    for (std::size_t i = from; i <= lastStart; i += 16) {
        const __m128i blockFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i blockLast =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + length - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(first, blockFirst), _mm_cmpeq_epi8(last, blockLast))));
        while (mask != 0) {
            // The lowest set bit is the earliest candidate; mask &= mask - 1 then clears it.
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            // Candidates come in rising order, so once one lies past lastStart, it and every later
            // one fall in the padding.
            if (at > lastStart) {
                return notFound;
            }
            // Needles of one or two bytes are fully checked by the end-byte test alone.
            if (length <= 2 || std::memcmp(bytes + at + 1, needle.data() + 1, length - 2) == 0) {
                return at;
            }
            mask &= mask - 1;
        }
    }
    return notFound;
}
#else
std::size_t FindIn(const char* bytes, std::size_t size, std::size_t from, std::string_view needle,
                   std::size_t notFound) {
    const std::size_t at = std::string_view(bytes, size).find(needle, from);
    return at == std::string_view::npos ? notFound : at;
}
#endif

}  // namespace

void CallBuffer::Clear() {
    // Even when empty, the string holds the padding and begin_ holds the single end entry 0.
    data_.assign(kPadding, '\0');
    begin_.assign(1, 0);
}

void CallBuffer::Reserve(std::size_t records, std::size_t bytes) {
    begin_.reserve(records + 1);
    // One separator per record and the padding are added on top of the text bytes.
    data_.reserve(bytes + records + kPadding);
}

void CallBuffer::Put(std::string& bytes, std::size_t& end, std::string_view text) {
    for (const char byte : text) {
        bytes[end++] = IsControl(byte) ? '?' : byte;
    }
    bytes[end++] = kSeparator;
}

void CallBuffer::Append(std::string_view text) {
    std::size_t end = ContentSize();
    // The string grows by the text, its separator and fresh padding; the new record overwrites the
    // old padding.
    data_.resize(end + text.size() + 1 + kPadding, '\0');
    Put(data_, end, text);
    begin_.push_back(static_cast<std::uint32_t>(end));
}

// Insertions must be in ascending order of before, because copyUpTo only moves forward. Example:
// records AB and CD (begin 0,3,6) with X inserted before 1 give AB, X, CD and begin 0,3,5,8.
void CallBuffer::Insert(std::span<const Insertion> insertions) {
    std::size_t added = 0;
    for (const Insertion& insertion : insertions) {
        added += insertion.text.size() + 1;
    }
    std::string data(ContentSize() + added + kPadding, '\0');
    std::vector<std::uint32_t> begin;
    begin.reserve(begin_.size() + insertions.size());
    std::size_t end = 0;
    int next = 0;  // the first record not yet copied
    const auto copyUpTo = [&](int record) {
        const std::uint32_t from = begin_[static_cast<std::size_t>(next)];
        const std::uint32_t to = begin_[static_cast<std::size_t>(record)];
        for (; next < record; ++next) {
            // Each old offset is shifted by the difference between the old and new start of the
            // copied run.
            begin.push_back(
                static_cast<std::uint32_t>(begin_[static_cast<std::size_t>(next)] - from + end));
        }
        std::memcpy(data.data() + end, data_.data() + from, to - from);
        end += to - from;
    };
    for (const Insertion& insertion : insertions) {
        copyUpTo(insertion.before);
        begin.push_back(static_cast<std::uint32_t>(end));
        Put(data, end, insertion.text);
    }
    copyUpTo(Count());
    begin.push_back(static_cast<std::uint32_t>(end));
    data_ = std::move(data);
    begin_ = std::move(begin);
}

std::string_view CallBuffer::At(int record) const {
    const auto i = static_cast<std::size_t>(record);
    // The length leaves out the separator.
    return {data_.data() + begin_[i], begin_[i + 1] - begin_[i] - 1};
}

bool CallBuffer::IsSearchable(std::string_view needle) {
    return std::none_of(needle.begin(), needle.end(), IsControl);
}

std::size_t CallBuffer::FindFrom(std::size_t from, std::string_view needle) const {
    return FindIn(data_.data(), ContentSize(), from, needle, kNotFound);
}

// hint must not lie after the record that holds offset, because the search only moves forward from
// it.
int CallBuffer::RecordAt(std::size_t offset, int hint) const {
    // Galloping forward from the hint: hits come in order and are usually close together.
    auto low = static_cast<std::size_t>(hint);
    std::size_t step = 1;
    std::size_t high = low + step;
    const std::size_t count = begin_.size() - 1;
    while (high < count && begin_[high] <= offset) {
        low = high;
        step *= 2;
        high = low + step;
    }
    high = std::min(high, count);
    // The last record in [low, high) that starts at or before the offset.
    const auto it = std::upper_bound(begin_.begin() + static_cast<std::ptrdiff_t>(low),
                                     begin_.begin() + static_cast<std::ptrdiff_t>(high), offset);
    // Example: with begin 0,3,5,8, offset 6 and hint 0, the gallop reaches low 1 and high 3, and
    // upper_bound then gives record 2.
    return static_cast<int>(it - begin_.begin()) - 1;
}

void CallBuffer::FindInEachRecord(std::string_view needle, std::vector<Hit>& hits) const {
    hits.clear();
    // Hits are cleared first; the callback returns true every time and records each (record,
    // offset) pair it receives.
    ForEachRecordContaining(needle, [&hits](int record, int offset) {
        hits.push_back({record, offset});
        return true;
    });
}

}  // namespace orvanto
