#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace examora::shell {

/** The program's own pictures, drawn with QPainter so no image files are needed. */
namespace Artwork {

/** The sizes the program icon is drawn in, each on its own (small ones are not scaled-down big ones). */
inline constexpr int ProgramIconSizes[] = {16, 20, 24, 32, 48, 64, 128, 256};

/** The program icon: an answer sheet with its answers marked and a large green tick across it. */
QPixmap programIconPixmap(int size);
QIcon programIcon();

/** Toolbar and menu pictures. */
QIcon startQuizIcon();
QIcon createQuizIcon();

/** The pictures of the main window's other commands on the toolbar and in the menus. */
enum class CommandPicture
{
    Knowledge,    ///< an open book
    ResultsTable, ///< a ranked list
    Statistics,   ///< a bar chart
    Network,      ///< two computers joined
    Memory,       ///< a stack of records
    Help,         ///< a question mark
};
QIcon commandIcon(CommandPicture picture);

/** The main window's options that carry a picture in the "&Options" menu and on the toolbar. */
enum class OptionPicture
{
    Sound,
    CaseSensitive,
    TimeLimit,
    Skipping,
    MixAnswers,
    NoFeedback,
    NoExplanations,
    NoResultsTable,
    PreventCheating,
    AutoIdNo,
};
inline constexpr OptionPicture AllOptionPictures[] = {OptionPicture::Sound,           OptionPicture::CaseSensitive,
                                                      OptionPicture::TimeLimit,       OptionPicture::Skipping,
                                                      OptionPicture::MixAnswers,      OptionPicture::NoFeedback,
                                                      OptionPicture::NoExplanations,  OptionPicture::NoResultsTable,
                                                      OptionPicture::PreventCheating, OptionPicture::AutoIdNo};

/**
 * The picture of an option, its own symbol in either state: while the option is on, the symbol in
 * its colour on a lit tile; while it is off, the symbol in a lighter shade of that colour without a
 * tile. The "No ..." options show their subject struck through while they are on. The sound and
 * prevent-cheating symbols change as well (waves and a closed lock when on).
 */
QPixmap optionPixmap(OptionPicture option, bool on, int size);
QIcon optionIcon(OptionPicture option, bool on);

/** The picture of the splash and about windows: a quiz card with four answers, one ticked. */
void paintQuizPicture(QPainter &painter, const QRectF &area);

} // namespace Artwork

} // namespace examora::shell
