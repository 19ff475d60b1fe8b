/*
 * Passes over the rest of a group by counting braces in the raw bytes, without building tokens.
 * Control words and their parameters are stepped over, \bin data is jumped whole so its bytes
 * never count as braces, and escaped symbols are passed one character at a time.
 */
#include "RtfLexer.h"

#include <algorithm>
#include <climits>

namespace examora::richtext::rtf {

bool Lexer::skipGroup()
{
    int depth = 1;
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= m_size)
                break;
            if (lexer::isLetter(m_data[m_pos])) {
                const std::string_view name = letters();
                bool hasParam = false;
                const int param = readParam(hasParam);
                if (m_pos < m_size && m_data[m_pos] == ' ')
                    ++m_pos;
                if (name == "bin")
                    m_pos += binaryLength(hasParam, param);
            } else {
                // A control symbol such as \{ or \}: its one character is passed, so an escaped
                // brace leaves the depth unchanged.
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
