#pragma once

#include <vector>

#include <QColor>

namespace examora::richtext::rtf {

/**
 * The \colortbl destination: colours by their index. An entry without components is the automatic
 * colour, and so is any index outside the table (an invalid QColor: the text keeps its default).
 */
class ColorTable
{
public:
    /** The table starts (again): earlier entries are dropped. */
    void begin() { m_colors.clear(); }
    /** \red, \green or \blue (component 0, 1, 2) of the entry being read. */
    void setComponent(int component, int value);
    /** A byte of the table's text: ';' ends the entry. */
    void addByte(char byte);

    QColor color(int index) const;

private:
    std::vector<QColor> m_colors;
    int m_components[3] = {0, 0, 0};
    bool m_set = false;
};

} // namespace examora::richtext::rtf
