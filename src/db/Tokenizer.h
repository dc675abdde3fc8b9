#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace orvanto {

// Tokens of the small languages the engine reads: filter expressions and read-only queries.
struct Token {
    enum class Type { Identifier, QuotedIdentifier, String, Number, Parameter, Symbol, End };
    Type type = Type::End;
    QString text;  // identifier, unquoted string, number text, parameter name (no ":") or symbol
    int position = 0;

    bool IsKeyword(const char* word) const;
    bool IsSymbol(const char* symbol) const;
};

// Splits the text; throws DbError(Usage) on an unterminated string or a stray character.
std::vector<Token> Tokenize(const QString& text);

// The value of a number token's text (a sign put before it when there was one): a whole number
// when it is one, else a real. Throws DbError(Usage), naming the position, when it is neither.
QVariant NumberTokenValue(const QString& text, int position);

// Walks a token list.
class TokenStream {
public:
    explicit TokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
    const Token& Peek() const { return tokens_[index_]; }
    Token Take() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
    bool AtEnd() const { return Peek().type == Token::Type::End; }
    bool TakeKeyword(const char* word);
    bool TakeSymbol(const char* symbol);
    // Throws DbError(Usage) naming what was expected where.
    [[noreturn]] void Fail(const QString& expected) const;

private:
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
};

}  // namespace orvanto
