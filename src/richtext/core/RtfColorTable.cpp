/*
 * Collects \colortbl entries: components gather until a ';' closes the entry, and are then reset
 * to 0 for the next.
 */
#include "RtfColorTable.h"

#include <algorithm>

namespace examora::richtext::rtf {

void ColorTable::setComponent(int component, int value)
{
    m_components[component] = std::clamp(value, 0, 255);
    m_set = true;
}

void ColorTable::addByte(char byte)
{
    if (byte != ';')
        return;
    m_colors.push_back(m_set ? QColor(m_components[0], m_components[1], m_components[2]) : QColor());
    m_components[0] = m_components[1] = m_components[2] = 0;
    m_set = false;
}

QColor ColorTable::color(int index) const
{
    // Index 0 is refused like out-of-range ones, so the first entry never colours text.
    if (index <= 0 || size_t(index) >= m_colors.size())
        return {};
    return m_colors[size_t(index)];
}

} // namespace examora::richtext::rtf
