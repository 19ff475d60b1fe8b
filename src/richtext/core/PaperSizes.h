#pragma once

#include <QSize>

namespace examora::richtext {

/** Units of a paper size and of a page canvas; each but `mmPixel` is a fixed fraction of an inch. */
enum class TUnits
{
    mmPixel,     ///< device pixels, at the pixels per inch given
    mmLoMetric,  ///< 0.1 mm
    mmHiMetric,  ///< 0.01 mm
    mmLoEnglish, ///< 0.01 in
    mmHiEnglish, ///< 0.001 in
    mmTWIPS,     ///< 1/1440 in
    mmPoints,    ///< 1/72 in
};

/** The named paper sizes in the order of the printer paper numbers, then `pCustom`. */
enum class TPaperType
{
    pLetter,
    pLetterSmall,
    pTabloid,
    pLedger,
    pLegal,
    pStatement,
    pExecutive,
    pA3,
    pA4,
    pA4Small,
    pA5,
    pB4,
    pB5,
    pFolio,
    pQuarto,
    p10X14,
    p11X17,
    pNote,
    pEnv9,
    pEnv10,
    pEnv11,
    pEnv12,
    pEnv14,
    pCSheet,
    pDSheet,
    pESheet,
    pEnvDL,
    pEnvC5,
    pEnvC3,
    pEnvC4,
    pEnvC6,
    pEnvC65,
    pEnvB4,
    pEnvB5,
    pEnvB6,
    pEnvItaly,
    pEnvMonarch,
    pEnvPersonal,
    pFanfoldUS,
    pFanfoldStdGerman,
    pFanfoldLglGerman,
    pISOB4,
    pJapanesePostcard,
    p9X11,
    p10X11,
    p15X11,
    pEnvInvite,
    pLetterExtra,
    pLegalExtra,
    pTabloidExtra,
    pA4Extra,
    pLetterTransverse,
    pA4Transverse,
    pLetterExtraTransverse,
    pAPlus,
    pBPlus,
    pLetterPlus,
    pA4Plus,
    pA5Transverse,
    pB5Transverse,
    pA3Extra,
    pA5Extra,
    pB5Extra,
    pA2,
    pA3Transverse,
    pA3ExtraTransverse,
    pCustom,
};

constexpr int PaperTypeCount = int(TPaperType::pCustom) + 1;

/** One row of the paper table: the printer's paper number and the portrait size in its own unit. */
struct PaperSize
{
    TPaperType type;
    int paperNumber;
    int width;
    int height;
    TUnits units; ///< mmLoMetric for metric sizes, mmHiEnglish for inch sizes
};

/** The row of a paper type; `pCustom` has paper number 256 and no size. */
const PaperSize &paperSize(TPaperType type);

/** How many units of `units` make an inch (`pixelsPerInch` for pixels). */
int unitsPerInch(TUnits units, int pixelsPerInch);

/**
 * Converts a length between units by their ratio, in integer arithmetic rounded to the nearest
 * (halves away from zero). Pixels use `pixelsPerInch`; a non-positive one gives 0.
 */
int ConvertUnits(int value, int pixelsPerInch, TUnits from, TUnits to);

/** The portrait size of a named type in `units`; an empty size for `pCustom`. */
QSize paperSizeIn(TPaperType type, TUnits units, int pixelsPerInch);

/** The first named type whose portrait size, converted into `units`, is exactly width × height;
 *  `pCustom` when none is. */
TPaperType paperTypeOfSize(int width, int height, TUnits units, int pixelsPerInch);

} // namespace examora::richtext
