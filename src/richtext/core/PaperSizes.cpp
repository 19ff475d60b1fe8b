/*
 * Holds a compile-time table of named paper sizes, each with its printer paper number and portrait
 * size in tenths of a millimetre or thousandths of an inch, and converts lengths between units by
 * integer ratios. Lookups by type index the table directly, which a static assertion keeps valid
 * by requiring each row to sit at its type's enum value. Converting a size goes through the row's
 * own unit, and the reverse lookup converts every named row into the caller's unit and compares
 * for exact equality.
 */
#include "PaperSizes.h"

#include <array>
#include <cstdint>

namespace examora::richtext {

namespace {

using enum TPaperType;
// Short names for the two units the rows are given in, so each row reads as a number pair and a
// unit.
constexpr TUnits Mm = TUnits::mmLoMetric;
constexpr TUnits In = TUnits::mmHiEnglish;

// The printer paper numbers and sizes as the printer drivers publish them; 48 and 49 are unused there.
constexpr std::array<PaperSize, PaperTypeCount> kPapers{{
    {pLetter, 1, 8500, 11000, In},
    {pLetterSmall, 2, 8500, 11000, In},
    {pTabloid, 3, 11000, 17000, In},
    {pLedger, 4, 17000, 11000, In},
    {pLegal, 5, 8500, 14000, In},
    {pStatement, 6, 5500, 8500, In},
    {pExecutive, 7, 7250, 10500, In},
    {pA3, 8, 2970, 4200, Mm},
    {pA4, 9, 2100, 2970, Mm},
    {pA4Small, 10, 2100, 2970, Mm},
    {pA5, 11, 1480, 2100, Mm},
    {pB4, 12, 2500, 3540, Mm},
    {pB5, 13, 1820, 2570, Mm},
    {pFolio, 14, 8500, 13000, In},
    {pQuarto, 15, 2150, 2750, Mm},
    {p10X14, 16, 10000, 14000, In},
    {p11X17, 17, 11000, 17000, In},
    {pNote, 18, 8500, 11000, In},
    {pEnv9, 19, 3875, 8875, In},
    {pEnv10, 20, 4125, 9500, In},
    {pEnv11, 21, 4500, 10375, In},
    {pEnv12, 22, 4750, 11000, In},
    {pEnv14, 23, 5000, 11500, In},
    {pCSheet, 24, 17000, 22000, In},
    {pDSheet, 25, 22000, 34000, In},
    {pESheet, 26, 34000, 44000, In},
    {pEnvDL, 27, 1100, 2200, Mm},
    {pEnvC5, 28, 1620, 2290, Mm},
    {pEnvC3, 29, 3240, 4580, Mm},
    {pEnvC4, 30, 2290, 3240, Mm},
    {pEnvC6, 31, 1140, 1620, Mm},
    {pEnvC65, 32, 1140, 2290, Mm},
    {pEnvB4, 33, 2500, 3530, Mm},
    {pEnvB5, 34, 1760, 2500, Mm},
    {pEnvB6, 35, 1760, 1250, Mm},
    {pEnvItaly, 36, 1100, 2300, Mm},
    {pEnvMonarch, 37, 3875, 7500, In},
    {pEnvPersonal, 38, 3625, 6500, In},
    {pFanfoldUS, 39, 14875, 11000, In},
    {pFanfoldStdGerman, 40, 8500, 12000, In},
    {pFanfoldLglGerman, 41, 8500, 13000, In},
    {pISOB4, 42, 2500, 3530, Mm},
    {pJapanesePostcard, 43, 1000, 1480, Mm},
    {p9X11, 44, 9000, 11000, In},
    {p10X11, 45, 10000, 11000, In},
    {p15X11, 46, 15000, 11000, In},
    {pEnvInvite, 47, 2200, 2200, Mm},
    {pLetterExtra, 50, 9500, 12000, In},
    {pLegalExtra, 51, 9500, 15000, In},
    {pTabloidExtra, 52, 11690, 18000, In},
    {pA4Extra, 53, 9270, 12690, In},
    {pLetterTransverse, 54, 8500, 11000, In},
    {pA4Transverse, 55, 2100, 2970, Mm},
    {pLetterExtraTransverse, 56, 9500, 12000, In},
    {pAPlus, 57, 2270, 3560, Mm},
    {pBPlus, 58, 3050, 4870, Mm},
    {pLetterPlus, 59, 8500, 12690, In},
    {pA4Plus, 60, 2100, 3300, Mm},
    {pA5Transverse, 61, 1480, 2100, Mm},
    {pB5Transverse, 62, 1820, 2570, Mm},
    {pA3Extra, 63, 3220, 4450, Mm},
    {pA5Extra, 64, 1740, 2350, Mm},
    {pB5Extra, 65, 2010, 2760, Mm},
    {pA2, 66, 4200, 5940, Mm},
    {pA3Transverse, 67, 2970, 4200, Mm},
    {pA3ExtraTransverse, 68, 3220, 4450, Mm},
    {pCustom, 256, 0, 0, Mm},
}};

// Checks that row i carries the type whose enum value is i; paperSize() relies on this to index by
// type without searching.
constexpr bool tableInOrder()
{
    for (int i = 0; i < PaperTypeCount; ++i)
        if (int(kPapers[i].type) != i)
            return false;
    return true;
}
// Adding a type to the enum without its row, or out of order, fails compilation here.
static_assert(tableInOrder(), "the paper table follows the order of TPaperType");

} // namespace

const PaperSize &paperSize(TPaperType type)
{
    const int i = int(type);
    // An index outside the enum's range falls back to the last row, pCustom, so a caller always
    // gets a row and never reads past the array.
    return kPapers[i >= 0 && i < PaperTypeCount ? i : PaperTypeCount - 1];
}

int unitsPerInch(TUnits units, int pixelsPerInch)
{
    switch (units) {
    case TUnits::mmPixel:
        return pixelsPerInch;
    case TUnits::mmLoMetric:
        return 254;
    case TUnits::mmHiMetric:
        return 2540;
    case TUnits::mmLoEnglish:
        return 100;
    case TUnits::mmHiEnglish:
        return 1000;
    case TUnits::mmTWIPS:
        return 1440;
    case TUnits::mmPoints:
        return 72;
    }
    // Reached only for a value outside the listed enumerators; 1 keeps the ratio positive so the
    // conversion still divides.
    return 1;
}

int ConvertUnits(int value, int pixelsPerInch, TUnits from, TUnits to)
{
    // Equal units return the value untouched, even pixels with a non-positive pixelsPerInch.
    if (from == to)
        return value;
    const std::int64_t numerator = unitsPerInch(to, pixelsPerInch);
    const std::int64_t denominator = unitsPerInch(from, pixelsPerInch);
    // Only pixels can give a non-positive ratio here: a pixelsPerInch of 0 or less on either side
    // yields 0.
    if (numerator <= 0 || denominator <= 0)
        return 0;
    // The product is taken in 64 bits so a large value times 2540 cannot overflow before dividing.
    const std::int64_t product = std::int64_t(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Adding or subtracting half the divisor before the truncating division rounds to nearest with
    // halves away from zero. Example: 1000 thousandths of an inch to tenths of a mm is (254000 +
    // 500) / 1000 = 254; -5 tenths of a mm to hundredths of an inch is (-500 - 127) / 254 = -2.
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QSize paperSizeIn(TPaperType type, TUnits units, int pixelsPerInch)
{
    const PaperSize &row = paperSize(type);
    // pCustom has no size, so it gives an empty QSize rather than converted zeros.
    if (row.type == TPaperType::pCustom)
        return {};
    return {ConvertUnits(row.width, pixelsPerInch, row.units, units),
            ConvertUnits(row.height, pixelsPerInch, row.units, units)};
}

TPaperType paperTypeOfSize(int width, int height, TUnits units, int pixelsPerInch)
{
    // The first match wins, so rows of equal size resolve to the earlier type: 8500 × 11000
    // thousandths of an inch gives pLetter, not pLetterSmall. pCustom is skipped so it is only
    // ever the fallback. Portrait sizes only: a landscape width × height matches only where a row
    // lists it that way.
    for (const PaperSize &row : kPapers)
        if (row.type != TPaperType::pCustom && paperSizeIn(row.type, units, pixelsPerInch) == QSize(width, height))
            return row.type;
    return TPaperType::pCustom;
}

} // namespace examora::richtext
