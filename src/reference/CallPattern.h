#pragma once

#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

namespace orvanto {

// The pattern list of a typed call: entry 0 is the base call of the typed text; the others are
// the pieces of the typed text between "?" characters, empty pieces dropped. Held as UTF-8.
//
// A text matches when each piece in turn is found in what is left of it, where finding a piece
// drops everything up to and including the first character of its first occurrence. So "?"
// stands for any run of characters, the first piece may stand anywhere, and successive pieces
// may overlap by all but their first character. A pattern without pieces (a text of "?" only)
// matches nothing.
class CallPattern {
public:
    CallPattern() = default;
    explicit CallPattern(QStringView typed);

    // Entry 0: the base call of the typed text.
    const std::string& Base() const { return base_; }
    const std::vector<std::string>& Pieces() const { return pieces_; }
    // Entries of the pattern list: the base call and the pieces.
    std::size_t EntryCount() const { return pieces_.size() + 1; }

    bool Matches(std::string_view text) const;
    // The same for a text in which the first piece was found at firstAt (its first occurrence).
    bool MatchesFrom(std::string_view text, std::size_t firstAt) const;

    // The piece a scan over many texts looks for first: the longest, found in the fewest texts.
    // Every matching text holds it.
    const std::string& ScanPiece() const { return pieces_[scanPiece_]; }
    // Whether a text in which ScanPiece() first occurs at the offset matches.
    bool MatchesScanHit(std::string_view text, std::size_t offset) const {
        return scanPiece_ == 0 ? MatchesFrom(text, offset) : Matches(text);
    }

private:
    std::string base_;
    std::vector<std::string> pieces_;
    std::size_t scanPiece_ = 0;
};

}  // namespace orvanto
