#pragma once

#include <string_view>

#include <QtGlobal>

namespace examora::richtext::rtf {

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

} // namespace examora::richtext::rtf
