#pragma once

namespace examora::base::german {

// The built-in German set, table by table, in the order of the English tables; only
// InterfaceTexts reads them.
const char16_t *entry(int i);
/** Lines 44 to 225 of a language file, by line number. */
const char16_t *line(int line);
const char16_t *derived(int which);
/** Spell-check dialog texts 1 to 26. */
const char16_t *spell(int number);

} // namespace examora::base::german
