/*
 * Builds the piece list of a typed call and checks texts against it, each piece being searched in
 * what is left after the previous piece's first character.
 */
#include "reference/CallPattern.h"

#include "reference/CallParts.h"

#include <QList>

namespace orvanto {

CallPattern::CallPattern(QStringView typed) : base_(Znak(typed).toStdString()) {
    for (const QStringView piece : typed.split(u'?', Qt::SkipEmptyParts)) {
        pieces_.push_back(piece.toString().toStdString());
        // Only a strictly longer piece takes over, so of equal lengths the first stays the scan
        // piece: "AB?CD" scans for "AB".
        if (pieces_.back().size() > pieces_[scanPiece_].size()) {
            scanPiece_ = pieces_.size() - 1;
        }
    }
}

bool CallPattern::Matches(std::string_view text) const {
    if (pieces_.empty()) {
        return false;
    }
    const std::size_t at = text.find(pieces_.front());
    return at != std::string_view::npos && MatchesFrom(text, at);
}

bool CallPattern::MatchesFrom(std::string_view text, std::size_t firstAt) const {
    // Example: pieces "AB" and "BC" on "ABC" leave rest "BC", which holds "BC", so the text
    // matches.
    std::string_view rest = text.substr(firstAt + 1);
    for (std::size_t i = 1; i < pieces_.size(); ++i) {
        const std::size_t at = rest.find(pieces_[i]);
        if (at == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(at + 1);
    }
    return true;
}

}  // namespace orvanto
