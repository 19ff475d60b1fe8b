#include "RtfLexer.h"

#include <algorithm>
#include <climits>

namespace examora::richtext::rtf {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool endsText(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

} // namespace

Token Lexer::next()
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
            while (m_pos < m_size && !endsText(m_data[m_pos]))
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

bool Lexer::control(Token &token)
{
    ++m_pos; // the backslash
    if (m_pos >= m_size)
        return false;
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c != '\'') {
            token.kind = Token::Kind::Symbol;
            token.symbol = c;
            return true;
        }
        if (m_pos + 1 >= m_size)
            return false;
        const int hi = hexValue(m_data[m_pos]);
        const int lo = hexValue(m_data[m_pos + 1]);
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

std::string_view Lexer::letters()
{
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    return std::string_view(m_data + start, size_t(m_pos - start));
}

int Lexer::readParam(bool &hasParam)
{
    hasParam = false;
    if (m_pos >= m_size)
        return 0;
    bool negative = false;
    if (m_data[m_pos] == '-' && m_pos + 1 < m_size && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    qint64 value = 0;
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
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

qsizetype Lexer::binaryLength(bool hasParam, int param) const
{
    return hasParam && param > 0 ? std::min<qsizetype>(param, m_size - m_pos) : 0;
}

bool Lexer::skipGroup()
{
    int depth = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_size)
                break;
            if (isLetter(m_data[m_pos])) {
                const std::string_view name = letters();
                bool hasParam = false;
                const int param = readParam(hasParam);
                if (m_pos < m_size && m_data[m_pos] == ' ')
                    ++m_pos;
                if (name == "bin")
                    m_pos += binaryLength(hasParam, param);
            } else {
                ++m_pos;
            }
            continue;
        }
        ++m_pos;
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return true;
        }
    }
    return false;
}

} // namespace examora::richtext::rtf
