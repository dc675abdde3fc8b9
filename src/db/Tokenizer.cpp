/*
 * Splits filter and query text into typed tokens, always ending with one End token, and lets a
 * parser walk them through TokenStream. Tokenize keeps each token's 0-based start position so
 * errors can name a 1-based position. TokenStream's Take never moves past the End token, so
 * peeking after the end keeps returning End. NumberTokenValue turns a number token's text into a
 * whole number or a real.
 */
#include "db/Tokenizer.h"

#include "db/DbError.h"

namespace orvanto {

bool Token::IsKeyword(const char* word) const {
    // Only plain identifiers can be keywords, matched without regard to case, so a quoted
    // identifier such as "select" never counts as a keyword.
    return type == Type::Identifier && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Token::IsSymbol(const char* symbol) const {
    return type == Type::Symbol && text == QLatin1String(symbol);
}

std::vector<Token> Tokenize(const QString& text) {
    std::vector<Token> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // fail throws, so code after a call to it never runs.
    auto fail = [&](const QString& what, qsizetype at) {
        throw DbError(DbError::Kind::Usage,
                      QStringLiteral("%1 at position %2 in: %3").arg(what).arg(at + 1).arg(text));
    };
    while (i < n) {
        const QChar c = text[i];
        const int start = static_cast<int>(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            while (i < n && (text[i].isLetterOrNumber() || text[i] == u'_')) {
                ++i;
            }
            tokens.push_back({Token::Type::Identifier, text.mid(start, i - start), start});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && text[i + 1].isDigit())) {
            while (i < n && (text[i].isDigit() || text[i] == u'.')) {
                ++i;
            }
            tokens.push_back({Token::Type::Number, text.mid(start, i - start), start});
        } else if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_')) {
            // A named parameter: its value is handed in beside the text, never written into it.
            ++i;
            while (i < n && (text[i].isLetterOrNumber() || text[i] == u'_')) {
                ++i;
            }
            // The token text leaves out the colon, but its position is the colon's.
            tokens.push_back({Token::Type::Parameter, text.mid(start + 1, i - start - 1), start});
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == close) {
                    // Inside '…' or "…", a doubled quote stands for one quote, so 'it''s' gives
                    // it's. In […] the first ']' always closes.
                    if (close != u']' && i + 1 < n && text[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed) {
                fail(QStringLiteral("Unterminated text"), start);
            }
            // Single quotes give a string; double quotes and brackets give a quoted identifier.
            tokens.push_back(
                {c == u'\'' ? Token::Type::String : Token::Type::QuotedIdentifier, value, start});
        } else {
            // Two-character symbols are listed before their one-character prefixes, so "<=" is
            // never split into "<" and "=".
            static const char* const kSymbols[] = {"<>", "<=", ">=", "!=", "=", "<",
                                                   ">",  "(",  ")",  ",",  "*", "-"};
            bool matched = false;
            for (const char* symbol : kSymbols) {
                const QLatin1String s(symbol);
                if (QStringView(text).mid(i).startsWith(s)) {
                    tokens.push_back({Token::Type::Symbol, s, start});
                    i += s.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                fail(QStringLiteral("Unexpected character '%1'").arg(c), start);
            }
        }
    }
    // The End token sits at the text's length, so an error at the end reports the position just
    // past the last character.
    tokens.push_back({Token::Type::End, QString(), static_cast<int>(n)});
    return tokens;
}

bool TokenStream::TakeKeyword(const char* word) {
    if (Peek().IsKeyword(word)) {
        Take();
        return true;
    }
    return false;
}

bool TokenStream::TakeSymbol(const char* symbol) {
    if (Peek().IsSymbol(symbol)) {
        Take();
        return true;
    }
    return false;
}

void TokenStream::Fail(const QString& expected) const {
    const Token& token = Peek();
    // At the end the message says "end of text"; otherwise it quotes the token text.
    const QString found = token.type == Token::Type::End ? QStringLiteral("end of text")
                                                         : QStringLiteral("'%1'").arg(token.text);
    throw DbError(DbError::Kind::Usage,
                  QStringLiteral("Expected %1 but found %2").arg(expected, found));
}

// Tries a whole number first: "42" gives the qint64 42, and "1.5" falls through to the double 1.5.
// "99999999999999999999" overflows qint64 and becomes the real 1e20, and "1.2.3" throws.
QVariant NumberTokenValue(const QString& text, int position) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) {
        return QVariant(whole);
    }
    const double real = text.toDouble(&ok);
    if (ok) {
        return QVariant(real);
    }
    throw DbError(DbError::Kind::Usage,
                  QStringLiteral("'%1' at position %2 is not a number").arg(text).arg(position + 1));
}

}  // namespace orvanto
