#pragma once

#include <algorithm>
#include <climits>
#include <string_view>

#include <QtGlobal>

namespace examora::richtext::rtf {

namespace lexer {

inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool endsText(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

} // namespace lexer

/** One piece of RTF syntax. Its views point into the lexer's input. */
struct Token
{
    enum class Kind : quint8
    {
        End,        ///< the input is used up
        GroupOpen,  ///< "{"
        GroupClose, ///< "}"
        Word,       ///< a control word: name, and param when hasParam
        Symbol,     ///< a control symbol other than \' (symbol is the character after the backslash)
        HexByte,    ///< \'hh: the byte in param
        Binary,     ///< \binN: the N bytes after it in bytes, fewer when the input ends first
        Text,       ///< plain bytes up to the next brace, backslash or line end
    };

    Kind kind = Kind::End;
    char symbol = 0;
    bool hasParam = false;
    int param = 0;
    std::string_view name;  ///< Word: at most kMaxWordLength letters
    std::string_view bytes; ///< Text and Binary
    qsizetype offset = 0;   ///< where the token starts in the input
};

/**
 * Splits RTF into tokens. It does not own the input, which must outlive it. Line ends outside
 * \bin data are dropped, as RTF wants; a backslash before a line end is the control symbol of that
 * line end. Never fails: numbers too large for an int saturate, a \' without two hex digits and a
 * backslash at the end of the input give nothing, and a \bin length beyond the end takes what is there.
 */
class Lexer
{
public:
    /** Longer control words are cut to this length; no word the reader knows comes near it. */
    static constexpr size_t kMaxWordLength = 32;

    Lexer(const char *data, qsizetype size) : m_data(data), m_size(size) {}

    Token next();

    /** Passes over the rest of the current group without tokens, \bin data included. True when it
     *  consumed the group's closing brace, false when the input ended first. */
    bool skipGroup();

    /** Where the next token starts. */
    qsizetype position() const { return m_pos; }

    /** The input from `from` up to the current position. */
    std::string_view since(qsizetype from) const { return {m_data + from, size_t(m_pos - from)}; }

private:
    bool control(Token &token);
    std::string_view letters();
    int readParam(bool &hasParam);
    qsizetype binaryLength(bool hasParam, int param) const;

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// The lexer runs once per token: defined here so that the reader's loop can inline it.
inline Token Lexer::next()
{
    Token token;
    while (m_pos < m_size) {
        token.offset = m_pos;
        switch (m_data[m_pos]) {
        case '{':
            ++m_pos;
            token.kind = Token::Kind::GroupOpen;
            return token;
        case '}':
            ++m_pos;
            token.kind = Token::Kind::GroupClose;
            return token;
        case '\\':
            if (control(token))
                return token;
            break;
        case '\r':
        case '\n':
            ++m_pos;
            break;
        default: {
            const qsizetype start = m_pos;
            while (m_pos < m_size && !lexer::endsText(m_data[m_pos]))
                ++m_pos;
            token.kind = Token::Kind::Text;
            token.bytes = std::string_view(m_data + start, size_t(m_pos - start));
            return token;
        }
        }
    }
    token.kind = Token::Kind::End;
    token.offset = m_pos;
    return token;
}

inline bool Lexer::control(Token &token)
{
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return false;
    const char c = m_data[m_pos];
    if (!lexer::isLetter(c)) {
        ++m_pos;
        if (c != '\'') {
            token.kind = Token::Kind::Symbol;
            token.symbol = c;
            return true;
        }
        if (m_pos + 1 >= m_size)
            return false;
        const int hi = lexer::hexValue(m_data[m_pos]);
        const int lo = lexer::hexValue(m_data[m_pos + 1]);
        if (hi < 0 || lo < 0)
            return false; // the characters after \' are read as text
        m_pos += 2;
        token.kind = Token::Kind::HexByte;
        token.param = hi * 16 + lo;
        return true;
    }
    const std::string_view name = letters();
    const int param = readParam(token.hasParam);
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    if (name == "bin") {
        // Binary data is no RTF: it is taken whole, whatever bytes it holds.
        const qsizetype n = binaryLength(token.hasParam, param);
        token.kind = Token::Kind::Binary;
        token.bytes = std::string_view(m_data + m_pos, size_t(n));
        m_pos += n;
        return true;
    }
    token.kind = Token::Kind::Word;
    token.name = name.substr(0, kMaxWordLength);
    token.param = param;
    return true;
}

inline std::string_view Lexer::letters()
{
    const qsizetype start = m_pos;
    while (m_pos < m_size && lexer::isLetter(m_data[m_pos]))
        ++m_pos;
    return std::string_view(m_data + start, size_t(m_pos - start));
}

inline int Lexer::readParam(bool &hasParam)
{
    hasParam = false;
    if (m_pos >= m_size)
        return 0;
    bool negative = false;
    if (m_data[m_pos] == '-' && m_pos + 1 < m_size && lexer::isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    qint64 value = 0;
    while (m_pos < m_size && lexer::isDigit(m_data[m_pos])) {
        // Saturate: absurd numbers become the largest value and are then clamped by their user.
        if (value < qint64(INT_MAX) + 1)
            value = value * 10 + (m_data[m_pos] - '0');
        hasParam = true;
        ++m_pos;
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

inline qsizetype Lexer::binaryLength(bool hasParam, int param) const
{
    return hasParam && param > 0 ? std::min<qsizetype>(param, m_size - m_pos) : 0;
}

} // namespace examora::richtext::rtf
