#pragma once

#include <algorithm>
#include <cmath>

namespace examora::richtext {

/** Largest length taken from a file: 22 inches in twips (a very wide page). */
constexpr int kMaxTwips = 31680;

/** Lengths in a QTextDocument are pixels at 96 dots per inch; RTF counts twips (1/1440 inch). */
constexpr double twipsToPixels(int twips)
{
    return twips / 15.0;
}

inline int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * 15.0));
}

constexpr int clampTwips(int twips)
{
    return std::clamp(twips, -kMaxTwips, kMaxTwips);
}

} // namespace examora::richtext
