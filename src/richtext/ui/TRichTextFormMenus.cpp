// The editor's menus, bars and their texts.
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "RichTextEdit.h"
#include "TRichTextForm.h"
#include "base/core/InterfaceTexts.h"
#include "base/ui/Hints.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"

namespace examora::richtext {

namespace {

using base::InterfaceTexts;
using base::setHint;
namespace Line = base::Line;
namespace Text = base::Text;
namespace Derived = base::Derived;

// Pairs a colour with the name shown in the colour menus. The name also forms the item's object
// name, e.g. "ColorRed" or "BackgroundRed".
struct NamedColour
{
    const char *name;
    QRgb rgb;
};

// The sixteen colours of the old palettes, under the names Windows programs gave them.
constexpr NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// Draws a 16×16 icon with a transparent edge: a square from 1 to 14, filled with the colour and
// outlined in dark grey, so white and black both show against a menu.
QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(colour);
    painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

/** A small picture of lines aligned left, centred or right. */
QIcon alignmentIcon(Qt::Alignment align, const QColor &ink)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(ink);
    // Four lines of widths 14, 9, 12 and 7 pixels sit at heights 2, 6, 10 and 14. Left starts each
    // line at 1, and right ends each at 14 (x = 15 - w). Any other alignment centres the line,
    // e.g. width 9 starts at (16 - 9) / 2 = 3.
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = align == Qt::AlignLeft ? 1 : align == Qt::AlignRight ? 15 - w : (16 - w) / 2;
        painter.drawLine(x, 2 + 4 * i, x + w - 1, 2 + 4 * i);
    }
    return QIcon(pixmap);
}

/** The toolbar's own pictures, drawn in the window's text colour so they follow its palette. */
enum class Picture
{
    SaveAs,
    Print,
    Cut,
    Copy,
    Paste,
    Find,
    Spell
};

// Each picture is drawn on a 20×20 transparent pixmap with an antialiased 1.4-pixel pen in the
// given ink. Some cases widen the pen or fill one part with a brush.
QIcon drawnIcon(Picture picture, const QColor &ink)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.4));
    switch (picture) {
    case Picture::SaveAs: // a page with a pen across it
        p.drawRect(QRectF(3, 2, 10, 14));
        p.setPen(QPen(ink, 2.2));
        p.drawLine(QPointF(9, 17), QPointF(17, 7));
        break;
    case Picture::Print: // a printer with its sheet
        p.drawRect(QRectF(2, 8, 16, 7));
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(6, 13, 8, 5));
        break;
    case Picture::Cut: // scissors
        p.drawEllipse(QRectF(3, 12, 5, 5));
        p.drawEllipse(QRectF(12, 12, 5, 5));
        p.drawLine(QPointF(7, 12), QPointF(14, 2));
        p.drawLine(QPointF(13, 12), QPointF(6, 2));
        break;
    case Picture::Copy: // two pages
        p.drawRect(QRectF(3, 2, 9, 11));
        // The front page is filled, so it hides the lines of the page behind it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 7, 9, 11));
        break;
    case Picture::Paste: // a clipboard
        p.drawRect(QRectF(4, 4, 12, 14));
        // The clip at the top is filled with the ink so it reads as solid.
        p.setBrush(ink);
        p.drawRect(QRectF(7, 2, 6, 4));
        break;
    case Picture::Find: // a magnifier
        p.drawEllipse(QRectF(3, 3, 9, 9));
        p.setPen(QPen(ink, 2.5));
        p.drawLine(QPointF(11, 11), QPointF(17, 17));
        break;
    case Picture::Spell: { // "abc" with a tick
        QFont font = p.font();
        // An 8-pixel bold font keeps the three letters within the top 10 pixels, above the tick.
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 20, 10), Qt::AlignCenter, QStringLiteral("abc"));
        p.drawPolyline(QPolygonF({QPointF(5, 14), QPointF(9, 18), QPointF(16, 10)}));
        break;
    }
    }
    return QIcon(pixmap);
}

// Removes accelerator markers from a caption but keeps a doubled one as a literal ampersand. "&&"
// first becomes a placeholder character, the remaining single "&" signs are dropped, and the
// placeholder turns back into "&". For example, "&Save && Close" gives "Save & Close".
QString plain(QString caption)
{
    return caption.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

} // namespace

// Creates an action owned by the form and named for lookup by object name. An empty shortcut
// leaves the action without one. Otherwise the shortcut works anywhere in this window, not only
// where the action is shown.
QAction *TRichTextForm::action(const char *name, const QKeySequence &shortcut, bool checkable)
{
    auto *item = new QAction(this);
    item->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WindowShortcut);
    }
    item->setCheckable(checkable);
    return item;
}

// Creates every action the menus and bars use. It must run before buildMenus and buildBars, which
// only place these pointers. Captions stay empty here and are set in retranslate.
void TRichTextForm::buildActions()
{
    // Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S cover new, open, save and save as, and Alt+X closes
    // the window.
    FileNewItem = action("FileNewItem", QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpenItem = action("FileOpenItem", QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSaveItem = action("FileSaveItem", QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAsItem = action("FileSaveAsItem", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    FileSaveSelItem = action("FileSaveSelItem");
    SaveAsPdf1 = action("SaveAsPdf1");
    QuizFileffnen1 = action("QuizFileffnen1");
    QuizToCards2 = action("QuizToCards2");
    QuizOpen1 = action("QuizOpen1");
    QuizToCards1 = action("QuizToCards1");
    Pagesetup1 = action("Pagesetup1");
    // WYSIWYG1 and PageNo1 keep a checked state; the other file and insert items are plain
    // commands.
    WYSIWYG1 = action("WYSIWYG1", {}, true);
    Preview2 = action("Preview2");
    FilePrintItem = action("FilePrintItem", QKeySequence(Qt::CTRL | Qt::Key_P));
    Printersetup1 = action("Printersetup1");
    FileExitItem = action("FileExitItem", QKeySequence(Qt::ALT | Qt::Key_X));

    // F7 starts the spell check, F3 finds again, Ctrl+H replaces, and Alt+Return opens the object
    // properties.
    EditUndoItem = action("EditUndoItem", QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditRedoItem = action("EditRedoItem", QKeySequence(Qt::CTRL | Qt::Key_Y));
    EditCutItem = action("EditCutItem", QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopyItem = action("EditCopyItem", QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPasteItem = action("EditPasteItem", QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPasteSpecial = action("EditPasteSpecial");
    EditSelectAllItem = action("EditSelectAllItem", QKeySequence(Qt::CTRL | Qt::Key_A));
    Spell1 = action("Spell1", QKeySequence(Qt::Key_F7));
    EditFindItem = action("EditFindItem", QKeySequence(Qt::CTRL | Qt::Key_F));
    EditFindNextItem = action("EditFindNextItem", QKeySequence(Qt::Key_F3));
    EditReplaceItem = action("EditReplaceItem", QKeySequence(Qt::CTRL | Qt::Key_H));
    EditObjPropsItem = action("EditObjPropsItem", QKeySequence(Qt::ALT | Qt::Key_Return));

    InsertObjectItem = action("InsertObjectItem");
    InsertImageItem = action("InsertImageItem", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    PageNo1 = action("PageNo1", {}, true);
    // Ctrl+Return inserts a page break through FormFeedClick.
    FormFeed1 = action("FormFeed1", QKeySequence(Qt::CTRL | Qt::Key_Return));

    FormatFontItem = action("FormatFontItem");
    FormatParagraphItem = action("FormatParagraphItem");
    ProtectedItem = action("ProtectedItem", {}, true);
    DisabledItem = action("DisabledItem", {}, true);
    HiddenItem = action("HiddenItem", {}, true);
    // A QActionGroup is exclusive by default, so checking one list style unchecks the other five.
    auto *styles = new QActionGroup(this);
    const char *styleNames[] = {"Bullets1", "Numbers1", "LowerLetters1", "UpperLetters1", "LowerRoman1", "UpperRoman1"};
    for (int i = 0; i < 6; ++i) {
        ListStyles[i] = action(styleNames[i], {}, true);
        styles->addAction(ListStyles[i]);
        // i runs from 0 to 5 and the style numbers from 1 to 6, hence i + 1. Each lambda captures
        // its own i by value.
        connect(ListStyles[i], &QAction::triggered, this, [this, i] { ListStyleClick(i + 1); });
    }
    // The bullet style starts checked, matching the bullet picture that buildBars puts on the
    // bullets button.
    ListStyles[0]->setChecked(true);

    PopupCut = action("PopupCut");
    PopupCopy = action("PopupCopy");
    PopupPaste = action("PopupPaste");
    PopupObjProps = action("PopupObjProps");

    // Each remaining action is wired to exactly one slot of this form.
    connect(FileNewItem, &QAction::triggered, this, &TRichTextForm::FileNewClick);
    connect(FileOpenItem, &QAction::triggered, this, &TRichTextForm::FileOpenClick);
    connect(FileSaveItem, &QAction::triggered, this, &TRichTextForm::FileSaveClick);
    connect(FileSaveAsItem, &QAction::triggered, this, &TRichTextForm::FileSaveAsClick);
    connect(FileSaveSelItem, &QAction::triggered, this, &TRichTextForm::FileSaveSelClick);
    connect(SaveAsPdf1, &QAction::triggered, this, &TRichTextForm::SaveAsPdfClick);
    // The open-quiz items and the to-cards items come in pairs. One of each pair sits in the File
    // menu and the other in QuizOpenMenu1 behind the toolbar's open button, and both of a pair run
    // the same slot with the same flag.
    connect(QuizFileffnen1, &QAction::triggered, this, [this] { QuizOpen1Click(false); });
    connect(QuizOpen1, &QAction::triggered, this, [this] { QuizOpen1Click(false); });
    connect(QuizToCards2, &QAction::triggered, this, [this] { QuizOpen1Click(true); });
    connect(QuizToCards1, &QAction::triggered, this, [this] { QuizOpen1Click(true); });
    connect(Pagesetup1, &QAction::triggered, this, &TRichTextForm::PageSetupClick);
    connect(WYSIWYG1, &QAction::triggered, this, &TRichTextForm::WYSIWYGClick);
    connect(Preview2, &QAction::triggered, this, &TRichTextForm::PreviewClick);
    connect(FilePrintItem, &QAction::triggered, this, &TRichTextForm::FilePrintClick);
    connect(Printersetup1, &QAction::triggered, this, &TRichTextForm::PrinterSetupClick);
    // Exit goes through QWidget::close, so the window's close handling runs just as for its own
    // close button.
    connect(FileExitItem, &QAction::triggered, this, &QWidget::close);
    connect(EditUndoItem, &QAction::triggered, this, &TRichTextForm::EditUndoClick);
    connect(EditRedoItem, &QAction::triggered, this, &TRichTextForm::EditRedoClick);
    connect(EditCutItem, &QAction::triggered, this, &TRichTextForm::EditCutClick);
    // The popup items run the same slots as their Edit menu twins, and retranslate copies the
    // twins' captions onto them.
    connect(PopupCut, &QAction::triggered, this, &TRichTextForm::EditCutClick);
    connect(EditCopyItem, &QAction::triggered, this, &TRichTextForm::EditCopyClick);
    connect(PopupCopy, &QAction::triggered, this, &TRichTextForm::EditCopyClick);
    connect(EditPasteItem, &QAction::triggered, this, &TRichTextForm::EditPasteClick);
    connect(PopupPaste, &QAction::triggered, this, &TRichTextForm::EditPasteClick);
    connect(EditPasteSpecial, &QAction::triggered, this, &TRichTextForm::EditPasteSpecialClick);
    connect(EditSelectAllItem, &QAction::triggered, this, &TRichTextForm::EditSelectAllClick);
    connect(EditFindItem, &QAction::triggered, this, &TRichTextForm::EditFindClick);
    connect(EditFindNextItem, &QAction::triggered, this, &TRichTextForm::EditFindNextClick);
    connect(EditReplaceItem, &QAction::triggered, this, &TRichTextForm::EditReplaceClick);
    connect(EditObjPropsItem, &QAction::triggered, this, &TRichTextForm::EditObjPropsClick);
    connect(PopupObjProps, &QAction::triggered, this, &TRichTextForm::EditObjPropsClick);
    connect(InsertObjectItem, &QAction::triggered, this, &TRichTextForm::InsertObjectClick);
    connect(InsertImageItem, &QAction::triggered, this, &TRichTextForm::InsertImageClick);
    connect(PageNo1, &QAction::triggered, this, &TRichTextForm::PageNoClick);
    connect(FormFeed1, &QAction::triggered, this, &TRichTextForm::FormFeedClick);
    connect(FormatFontItem, &QAction::triggered, this, &TRichTextForm::FormatFontClick);
    connect(FormatParagraphItem, &QAction::triggered, this, &TRichTextForm::FormatParagraphClick);
    connect(ProtectedItem, &QAction::triggered, this, &TRichTextForm::ProtectedClick);
    connect(DisabledItem, &QAction::triggered, this, &TRichTextForm::DisabledClick);
    connect(HiddenItem, &QAction::triggered, this, &TRichTextForm::HiddenClick);
    connect(Spell1, &QAction::triggered, this, &TRichTextForm::SpellcheckClick);
}

void TRichTextForm::buildMenus()
{
    // Menus are created with empty titles, which retranslate fills in the current language. Their
    // object names let each be found by name.
    FileMenu = menuBar()->addMenu(QString());
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->addActions({FileNewItem, FileOpenItem, FileSaveItem, FileSaveAsItem, FileSaveSelItem, SaveAsPdf1});
    FileMenu->addSeparator();
    FileMenu->addActions({QuizFileffnen1, QuizToCards2});
    FileMenu->addSeparator();
    FileMenu->addAction(Pagesetup1);
    // Preview1 is a submenu of File that holds WYSIWYG1 and Preview2.
    Preview1 = FileMenu->addMenu(QString());
    Preview1->setObjectName(QStringLiteral("Preview1"));
    Preview1->addActions({WYSIWYG1, Preview2});
    FileMenu->addActions({FilePrintItem, Printersetup1});
    FileMenu->addSeparator();
    FileMenu->addAction(FileExitItem);

    EditMenu = menuBar()->addMenu(QString());
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->addActions({EditUndoItem, EditRedoItem});
    EditMenu->addSeparator();
    EditMenu->addActions({EditCutItem, EditCopyItem, EditPasteItem, EditPasteSpecial, EditSelectAllItem});
    EditMenu->addSeparator();
    EditMenu->addActions({Spell1, EditFindItem, EditFindNextItem, EditReplaceItem});
    EditMenu->addSeparator();
    EditMenu->addAction(EditObjPropsItem);

    InsertMenu = menuBar()->addMenu(QString());
    InsertMenu->setObjectName(QStringLiteral("InsertMenu"));
    InsertMenu->addActions({InsertObjectItem, InsertImageItem, PageNo1, FormFeed1});

    FormatMenu = menuBar()->addMenu(QString());
    FormatMenu->setObjectName(QStringLiteral("FormatMenu"));
    FormatMenu->addActions({FormatFontItem, FormatParagraphItem});
    // The submenu shows the same six style actions as the exclusive group, so a choice made here
    // stays in step with the checked style everywhere else.
    BulletFormat1 = FormatMenu->addMenu(QString());
    BulletFormat1->setObjectName(QStringLiteral("BulletFormat1"));
    // The order of the menu: bullet, 1), A), a), I), i).
    for (int style : {1, 2, 4, 3, 6, 5})
        BulletFormat1->addAction(ListStyles[style - 1]);
    FormatMenu->addSeparator();
    FormatMenu->addActions({ProtectedItem, DisabledItem, HiddenItem});

    // The popup menu and QuizOpenMenu1 are created here but attached elsewhere. buildBars hands
    // QuizOpenMenu1 to the open button, so buildMenus has to run before it.
    EditPopupMenu = new QMenu(this);
    EditPopupMenu->setObjectName(QStringLiteral("EditPopupMenu"));
    EditPopupMenu->addActions({PopupCut, PopupCopy, PopupPaste, PopupObjProps});

    QuizOpenMenu1 = new QMenu(this);
    QuizOpenMenu1->setObjectName(QStringLiteral("QuizOpenMenu1"));
    QuizOpenMenu1->addActions({QuizOpen1, QuizToCards1});
}

// Fills a colour menu with the sixteen named colours plus an Automatic item, all in one exclusive
// group. The background flag picks which property is set and which palette role the Automatic
// swatch shows.
void TRichTextForm::buildColourMenu(QMenu *menu, bool background)
{
    auto *group = new QActionGroup(menu);
    for (const NamedColour &colour : kColours) {
        QAction *item = menu->addAction(swatch(QColor(colour.rgb)), QLatin1String(colour.name));
        item->setObjectName(QLatin1String(background ? "Background" : "Color") + QLatin1String(colour.name));
        item->setCheckable(true);
        // The colour is stored in the item's data, and the group's slot below reads it back from
        // there.
        item->setData(QColor(colour.rgb));
        group->addAction(item);
    }
    // Automatic carries no data, so reading its colour gives an invalid QColor. setTextColor and
    // setBackgroundColor take that as "remove the colour".
    QAction *automatic = menu->addAction(QString());
    automatic->setObjectName(QLatin1String(background ? "BackgroundAutomatic" : "ColorAutomatic"));
    automatic->setCheckable(true);
    automatic->setIcon(swatch(palette().color(background ? QPalette::Base : QPalette::Text)));
    group->addAction(automatic);
    // One slot serves the whole group: the triggered item's data gives the colour, and the
    // captured flag sends it to the text or to the background.
    connect(group, &QActionGroup::triggered, this, [this, background](QAction *item) {
        const QColor colour = item->data().value<QColor>();
        if (background)
            setBackgroundColor(colour);
        else
            setTextColor(colour);
    });
    // The colour of the text at the caret is checked when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, background, automatic] {
        // The menu opens on the caret's format. When that format has no brush of this kind,
        // Automatic is checked and every named colour unchecked.
        const QTextCharFormat format = m_editor->currentCharFormat();
        const bool set = background ? format.hasProperty(QTextFormat::BackgroundBrush)
                                    : format.hasProperty(QTextFormat::ForegroundBrush);
        const QColor current = background ? format.background().color() : format.foreground().color();
        // The caption and swatch are set each time the menu opens, so they follow the current
        // language and palette.
        automatic->setText(InterfaceTexts::byLanguage(u"Automatic", u"Automatisch"));
        automatic->setIcon(swatch(palette().color(background ? QPalette::Base : QPalette::Text)));
        automatic->setChecked(!set);
        // Colours are compared through rgb(), which ignores alpha. A colour set elsewhere that
        // matches none of the sixteen leaves every item unchecked.
        for (QAction *item : menu->actions())
            if (item != automatic && item->data().isValid())
                item->setChecked(set && item->data().value<QColor>().rgb() == current.rgb());
    });
}

void TRichTextForm::buildBars()
{
    // Makes an auto-raised tool button on the given bar, optionally bound to an action. No call
    // here passes one, so each button is wired by its own connect.
    const auto button = [](QToolBar *bar, const char *name, QAction *item = nullptr) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        if (item)
            b->setDefaultAction(item);
        bar->addWidget(b);
        return b;
    };
    // SpeedBar holds the file, clipboard, undo, find and text-property buttons and the spelling
    // controls, and it cannot be moved.
    SpeedBar = addToolBar(QString());
    SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
    SpeedBar->setMovable(false);
    // The open button is split: its main part opens a quiz file, and its arrow drops down
    // QuizOpenMenu1 with both open choices.
    QopenBtn = button(SpeedBar, "QopenBtn");
    QopenBtn->setMenu(QuizOpenMenu1);
    QopenBtn->setPopupMode(QToolButton::MenuButtonPopup);
    connect(QopenBtn, &QToolButton::clicked, this, [this] { QuizOpen1Click(false); });
    SaveBtn = button(SpeedBar, "SaveBtn");
    connect(SaveBtn, &QToolButton::clicked, this, &TRichTextForm::FileSaveClick);
    SaveAsBtn = button(SpeedBar, "SaveAsBtn");
    connect(SaveAsBtn, &QToolButton::clicked, this, &TRichTextForm::FileSaveAsClick);
    PrintBtn = button(SpeedBar, "PrintBtn");
    connect(PrintBtn, &QToolButton::clicked, this, &TRichTextForm::FilePrintClick);
    NewBtn = button(SpeedBar, "NewBtn");
    connect(NewBtn, &QToolButton::clicked, this, &TRichTextForm::FileNewClick);
    OpenBtn = button(SpeedBar, "OpenBtn");
    connect(OpenBtn, &QToolButton::clicked, this, &TRichTextForm::FileOpenClick);
    PreviewButton = button(SpeedBar, "PreviewButton");
    connect(PreviewButton, &QToolButton::clicked, this, &TRichTextForm::PreviewClick);
    SpeedBar->addSeparator();
    CutBtn = button(SpeedBar, "CutBtn");
    connect(CutBtn, &QToolButton::clicked, this, &TRichTextForm::EditCutClick);
    CopyBtn = button(SpeedBar, "CopyBtn");
    connect(CopyBtn, &QToolButton::clicked, this, &TRichTextForm::EditCopyClick);
    PasteBtn = button(SpeedBar, "PasteBtn");
    connect(PasteBtn, &QToolButton::clicked, this, &TRichTextForm::EditPasteClick);
    UndoBtn = button(SpeedBar, "UndoBtn");
    connect(UndoBtn, &QToolButton::clicked, this, &TRichTextForm::EditUndoClick);
    RedoBtn = button(SpeedBar, "RedoBtn");
    connect(RedoBtn, &QToolButton::clicked, this, &TRichTextForm::EditRedoClick);
    FindBtn = button(SpeedBar, "FindBtn");
    connect(FindBtn, &QToolButton::clicked, this, &TRichTextForm::EditFindClick);
    // These three buttons mirror DisabledItem, HiddenItem and ProtectedItem. Their slots copy the
    // button's state onto the menu item before acting.
    Disabled = button(SpeedBar, "Disabled");
    Disabled->setCheckable(true);
    connect(Disabled, &QToolButton::clicked, this, &TRichTextForm::DisabledClick);
    Hidden = button(SpeedBar, "Hidden");
    Hidden->setCheckable(true);
    connect(Hidden, &QToolButton::clicked, this, &TRichTextForm::HiddenClick);
    ProtectedIte = button(SpeedBar, "ProtectedIte");
    ProtectedIte->setCheckable(true);
    connect(ProtectedIte, &QToolButton::clicked, this, &TRichTextForm::ProtectedClick);
    Spellcheck = button(SpeedBar, "Spellcheck");
    connect(Spellcheck, &QToolButton::clicked, this, &TRichTextForm::SpellcheckClick);
    // The spelling language box goes at the end of SpeedBar.
    SpellLanguageComboBox1 = new spelling::TSpellLanguageComboBox(SpeedBar);
    // Leaves room for about ten characters of a language name.
    SpellLanguageComboBox1->setMinimumContentsLength(10);
    SpeedBar->addWidget(SpellLanguageComboBox1);

    QStyle *style = this->style();
    // Icons the style provides come from it; the rest are drawn below.
    QopenBtn->setIcon(style->standardIcon(QStyle::SP_FileDialogStart));
    SaveBtn->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    NewBtn->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    OpenBtn->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    PreviewButton->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    UndoBtn->setIcon(style->standardIcon(QStyle::SP_ArrowBack));
    RedoBtn->setIcon(style->standardIcon(QStyle::SP_ArrowForward));
    // The drawn toolbar and alignment pictures use the button text colour, read once here, so they
    // contrast with the buttons.
    const QColor ink = palette().color(QPalette::ButtonText);
    SaveAsBtn->setIcon(drawnIcon(Picture::SaveAs, ink));
    PrintBtn->setIcon(drawnIcon(Picture::Print, ink));
    CutBtn->setIcon(drawnIcon(Picture::Cut, ink));
    CopyBtn->setIcon(drawnIcon(Picture::Copy, ink));
    PasteBtn->setIcon(drawnIcon(Picture::Paste, ink));
    FindBtn->setIcon(drawnIcon(Picture::Find, ink));
    Spellcheck->setIcon(drawnIcon(Picture::Spell, ink));

    // The break puts FormatBar on a row of its own below SpeedBar.
    addToolBarBreak();
    FormatBar = addToolBar(QString());
    FormatBar->setObjectName(QStringLiteral("FormatBar"));
    FormatBar->setMovable(false);
    // FormatBar holds the font name and size boxes, the numbering start, the character, colour,
    // alignment and raised or lowered text buttons, and the bullets button. It cannot be moved.
    FontName = new QFontComboBox(FormatBar);
    FontName->setObjectName(QStringLiteral("FontName"));
    FormatBar->addWidget(FontName);
    FontSize = new QComboBox(FormatBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    // The size box offers sixteen common sizes but stays editable, so sizes such as 10.5 can be
    // typed; FontSizeChange checks them.
    FontSize->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FontSize->addItem(QString::number(size));
    FontSize->setMinimumContentsLength(3);
    FormatBar->addWidget(FontSize);
    NumberingStartEdit = new QSpinBox(FormatBar);
    NumberingStartEdit->setObjectName(QStringLiteral("NumberingStartEdit"));
    // The numbering start runs from 1 to 9999, and the box starts disabled.
    NumberingStartEdit->setRange(1, 9999);
    // addWidget returns the action that holds the box on the bar, and it is kept in m_startBox.
    m_startBox = FormatBar->addWidget(NumberingStartEdit);
    m_startBox->setObjectName(QStringLiteral("NumberingStartBox"));
    NumberingStartEdit->setEnabled(false);
    BoldBtn = button(FormatBar, "BoldBtn");
    ItalicBtn = button(FormatBar, "ItalicBtn");
    UnderlineBtn = button(FormatBar, "UnderlineBtn");
    // Each of these three buttons shows its caption in its own style: bold, italic or underlined.
    QFont bold = BoldBtn->font();
    bold.setBold(true);
    BoldBtn->setFont(bold);
    QFont italic = ItalicBtn->font();
    italic.setItalic(true);
    ItalicBtn->setFont(italic);
    QFont underline = UnderlineBtn->font();
    underline.setUnderline(true);
    UnderlineBtn->setFont(underline);
    ColorBtn = button(FormatBar, "ColorBtn");
    ColorMenu = new QMenu(this);
    ColorMenu->setObjectName(QStringLiteral("ColorMenu"));
    buildColourMenu(ColorMenu, false);
    ColorBtn->setMenu(ColorMenu);
    // InstantPopup opens the menu on any click, since the button carries no action of its own.
    ColorBtn->setPopupMode(QToolButton::InstantPopup);
    ColorBtn->setText(QStringLiteral("A"));
    BackgroundBtn = button(FormatBar, "BackgroundBtn");
    BackgroundMenu = new QMenu(this);
    BackgroundMenu->setObjectName(QStringLiteral("BackgroundMenu"));
    buildColourMenu(BackgroundMenu, true);
    BackgroundBtn->setMenu(BackgroundMenu);
    BackgroundBtn->setPopupMode(QToolButton::InstantPopup);
    // A yellow swatch marks the background button.
    BackgroundBtn->setIcon(swatch(Qt::yellow));
    LeftBtn = button(FormatBar, "LeftBtn");
    CenterBtn = button(FormatBar, "CenterBtn");
    RightBtn = button(FormatBar, "RightBtn");
    LeftBtn->setIcon(alignmentIcon(Qt::AlignLeft, ink));
    CenterBtn->setIcon(alignmentIcon(Qt::AlignHCenter, ink));
    RightBtn->setIcon(alignmentIcon(Qt::AlignRight, ink));
    SuperscriptBtn = button(FormatBar, "SuperscriptBtn");
    // The captions show x with a raised or a lowered 2.
    SuperscriptBtn->setText(QString::fromUtf16(u"x\u00B2"));
    SubscriptBtn = button(FormatBar, "SubscriptBtn");
    SubscriptBtn->setText(QString::fromUtf16(u"x\u2082"));
    BulletsBtn = button(FormatBar, "BulletsBtn");
    BulletsBtn->setText(QString::fromUtf16(u"\u2022"));
    // Making these checkable lets each click toggle a state that the slots read.
    for (QToolButton *b :
         {BoldBtn, ItalicBtn, UnderlineBtn, LeftBtn, CenterBtn, RightBtn, SuperscriptBtn, SubscriptBtn, BulletsBtn})
        b->setCheckable(true);
    // The keys belong to the window, so they work while a narrow bar has folded the buttons away.
    const std::pair<QToolButton *, QKeyCombination> keys[] = {
        {BoldBtn, Qt::CTRL | Qt::Key_B}, {ItalicBtn, Qt::CTRL | Qt::Key_I}, {UnderlineBtn, Qt::CTRL | Qt::Key_U}};
    for (const auto &[b, key] : keys) {
        // Each key gets a window action named after its button, e.g. "BoldBtnKey". Pressing Ctrl+B
        // calls click() on BoldBtn, which toggles it and emits clicked, so the key takes the same
        // path as a mouse click.
        QAction *press = action((b->objectName() + QStringLiteral("Key")).toLatin1().constData(), QKeySequence(key));
        addAction(press);
        connect(press, &QAction::triggered, b, &QToolButton::click);
    }

    // The slots are connected to clicked, which comes after the toggle, so each slot reads the new
    // checked state.
    connect(BoldBtn, &QToolButton::clicked, this, &TRichTextForm::BoldBtnClick);
    connect(ItalicBtn, &QToolButton::clicked, this, &TRichTextForm::ItalicBtnClick);
    connect(UnderlineBtn, &QToolButton::clicked, this, &TRichTextForm::UnderlineBtnClick);
    connect(SuperscriptBtn, &QToolButton::clicked, this, &TRichTextForm::SuperscriptBtnClick);
    connect(SubscriptBtn, &QToolButton::clicked, this, &TRichTextForm::SubscriptBtnClick);
    // The three alignment buttons share AlignClick, which tells them apart by sender.
    for (QToolButton *b : {LeftBtn, CenterBtn, RightBtn})
        connect(b, &QToolButton::clicked, this, &TRichTextForm::AlignClick);
    connect(BulletsBtn, &QToolButton::clicked, this, &TRichTextForm::BulletsBtnClick);
    // Every value change of the start box reaches NumberingStartChange, which applies it only
    // inside a list.
    connect(NumberingStartEdit, &QSpinBox::valueChanged, this, &TRichTextForm::NumberingStartChange);
    // A name or size counts when it is chosen from the list, on Return, or when the box is left: the
    // keys typed before go to the box, never to the selected text.
    connect(FontName, &QComboBox::activated, this, &TRichTextForm::FontNameChange);
    connect(FontSize, &QComboBox::activated, this, &TRichTextForm::FontSizeChange);
    // textEdited fires only on the user's typing, not on text set by code, so these flags mark
    // typed text that has not been confirmed yet.
    connect(FontName->lineEdit(), &QLineEdit::textEdited, this, [this] { m_fontNameTyped = true; });
    connect(FontSize->lineEdit(), &QLineEdit::textEdited, this, [this] { m_fontSizeTyped = true; });
    // editingFinished fires on Return and when the box loses focus. Without typed text nothing
    // happens, so merely tabbing through the box changes no format.
    connect(FontName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_fontNameTyped)
            FontNameChange();
    });
    connect(FontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_fontSizeTyped)
            FontSizeChange();
    });

    // The status bar's panels give way to a hint shown as simple text, and come back after it.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // There are three labels. The first two have minimum widths that retranslate recalculates, and
    // the third has stretch 1 and takes the rest of the bar.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(statusBar());
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setMinimumWidth(i == 2 ? 40 : 120);
        statusBar()->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
}

// Sets every caption, hint and accessible name in the current language, and can run again after a
// language change. It needs all the objects made by buildActions, buildMenus and buildBars.
void TRichTextForm::retranslate()
{
    // line and derived are short forms for lookups in two tables of texts, each taking a number.
    const auto line = [](int l) { return InterfaceTexts::line(l); };
    const auto derived = [](int d) { return InterfaceTexts::derived(d); };
    FileMenu->setTitle(line(Line::EditorFileMenuCaption));
    FileNewItem->setText(line(Line::EditorFileNewItemCaption));
    setHint(FileNewItem, InterfaceTexts::text(Text::NewFile));
    FileOpenItem->setText(line(Line::EditorFileOpenItemCaption));
    setHint(FileOpenItem, InterfaceTexts::text(Text::OpenFile));
    FileSaveItem->setText(derived(Derived::EditorFileSaveItemCaption));
    setHint(FileSaveItem, line(Line::EditorFileSaveItemHint));
    FileSaveAsItem->setText(derived(Derived::EditorFileSaveAsItemCaption));
    setHint(FileSaveAsItem, line(Line::EditorFileSaveAsItemHint));
    FileSaveSelItem->setText(line(Line::EditorFileSaveSelItemCaption));
    setHint(FileSaveSelItem, line(Line::EditorFileSaveSelItemHint));
    SaveAsPdf1->setText(InterfaceTexts::byLanguage(u"Save as P&DF...", u"Als P&DF speichern..."));
    // The hint holds two parts split by "|".
    setHint(SaveAsPdf1, InterfaceTexts::byLanguage(u"Save as PDF|Save the document as printed pages in a PDF file",
                                                   u"Als PDF speichern|Das Dokument als gedruckte Seiten in einer "
                                                   u"PDF-Datei speichern"));
    QuizFileffnen1->setText(line(Line::EditorQuizFileffnen1Caption));
    setHint(QuizFileffnen1, line(Line::EditorQuizFileffnen1Hint));
    // Both items of a pair show the same caption and hint.
    QuizOpen1->setText(line(Line::EditorQuizFileffnen1Caption));
    setHint(QuizOpen1, line(Line::EditorQuizFileffnen1Hint));
    QuizToCards2->setText(line(Line::EditorQuizToCards2Caption));
    setHint(QuizToCards2, line(Line::EditorQuizToCards2Hint));
    QuizToCards1->setText(line(Line::EditorQuizToCards2Caption));
    setHint(QuizToCards1, line(Line::EditorQuizToCards2Hint));
    Pagesetup1->setText(line(Line::PageSetupWindowCaption));
    setHint(Pagesetup1, line(Line::EditorPagesetup1Hint));
    // Some texts come straight from an English and German pair, chosen by the current language,
    // instead of from the numbered tables.
    Preview1->setTitle(InterfaceTexts::byLanguage(u"Pre&view", u"&Vorschau"));
    // WYSIWYG stays the same in every language.
    WYSIWYG1->setText(QStringLiteral("WYSIWYG"));
    setHint(WYSIWYG1, line(Line::EditorWYSIWYG1Hint));
    Preview2->setText(InterfaceTexts::byLanguage(u"Preview", u"Vorschau"));
    setHint(Preview2, line(Line::EditorPreviewButtonHint));
    FilePrintItem->setText(line(Line::EditorFilePrintItemCaption));
    setHint(FilePrintItem, line(Line::EditorFilePrintItemHint));
    Printersetup1->setText(line(Line::EditorPrintersetup1Caption));
    FileExitItem->setText(derived(Derived::EditorFileExitItemCaption));
    setHint(FileExitItem, line(Line::EditorFileExitItemHint));

    EditMenu->setTitle(line(Line::EditorEditMenuCaption));
    setHint(EditUndoItem, derived(Derived::EditorEditUndoItemHint));
    setHint(EditRedoItem, line(Line::EditorEditRedoItemHint));
    EditCutItem->setText(line(Line::EditorEditCutItemCaption));
    setHint(EditCutItem, line(Line::EditorEditCutItemHint));
    EditCopyItem->setText(line(Line::EditorEditCopyItemCaption));
    setHint(EditCopyItem, line(Line::EditorEditCopyItemHint));
    EditPasteItem->setText(line(Line::EditorEditPasteItemCaption));
    setHint(EditPasteItem, line(Line::EditorEditPasteItemHint));
    EditPasteSpecial->setText(line(Line::EditorEditPasteSpecialCaption));
    setHint(EditPasteSpecial, line(Line::EditorEditPasteSpecialHint));
    EditSelectAllItem->setText(line(Line::EditorEditSelectAllItemCaption));
    setHint(EditSelectAllItem, line(Line::EditorEditSelectAllItemHint));
    Spell1->setText(line(Line::EditorSpell1Caption));
    setHint(Spell1, InterfaceTexts::text(Text::SpellCheckHint));
    EditFindItem->setText(line(Line::EditorEditFindItemCaption));
    setHint(EditFindItem, line(Line::EditorEditFindItemHint));
    EditFindNextItem->setText(line(Line::EditorEditFindNextItemCaption));
    setHint(EditFindNextItem, line(Line::EditorEditFindItemHint));
    EditReplaceItem->setText(line(Line::EditorEditReplaceItemCaption));
    setHint(EditReplaceItem, line(Line::EditorEditReplaceItemHint));
    EditObjPropsItem->setText(line(Line::EditorEditObjPropsItemCaption));
    setHint(EditObjPropsItem, line(Line::EditorEditObjPropsItemHint));
    // The popup items copy their Edit twins' captions, so these lines must come after those
    // captions are set.
    PopupCut->setText(EditCutItem->text());
    PopupCopy->setText(EditCopyItem->text());
    PopupPaste->setText(EditPasteItem->text());
    PopupObjProps->setText(EditObjPropsItem->text());

    InsertMenu->setTitle(line(Line::EditorInsertMenuCaption));
    InsertObjectItem->setText(line(Line::EditorInsertObjectItemCaption));
    setHint(InsertObjectItem, line(Line::EditorInsertObjectItemHint));
    InsertImageItem->setText(line(Line::EditorInsertImageItemCaption));
    setHint(InsertImageItem, line(Line::EditorInsertImageItemHint));
    PageNo1->setText(InterfaceTexts::text(Text::PageNo));
    setHint(PageNo1, line(Line::EditorPageNo1Hint));
    FormFeed1->setText(line(Line::EditorFormFeed1Caption));
    setHint(FormFeed1, line(Line::EditorFormFeed1Hint));

    FormatMenu->setTitle(line(Line::EditorFormatMenuCaption));
    FormatFontItem->setText(line(Line::EditorFormatFontItemCaption));
    FormatParagraphItem->setText(line(Line::EditorFormatParagraphItemCaption));
    // The bullet button's hint doubles as the submenu title, and plain removes its & markers so no
    // accelerator letter is taken from it.
    BulletFormat1->setTitle(plain(line(Line::EditorBulletsBtnHint)));
    // The captions follow the order of ListStyles, styles 1 to 6.
    const char16_t *styleCaptions[] = {u"  \u00B0", u" 1)", u" a)", u" A)", u" i)", u" I)"};
    for (int i = 0; i < 6; ++i)
        ListStyles[i]->setText(QString::fromUtf16(styleCaptions[i]));
    ProtectedItem->setText(line(Line::EditorProtectedItemCaption));
    DisabledItem->setText(line(Line::EditorDisabledItemCaption));
    HiddenItem->setText(line(Line::EditorHiddenItemCaption));

    // The bar titles show wherever the window lists its toolbars, such as the context menu of the
    // bar area.
    SpeedBar->setWindowTitle(InterfaceTexts::byLanguage(u"File", u"Datei"));
    FormatBar->setWindowTitle(InterfaceTexts::byLanguage(u"Format", u"Format"));
    setHint(QopenBtn, line(Line::EditorQopenBtnHint));
    setHint(SaveBtn, line(Line::EditorFileSaveItemHint));
    setHint(SaveAsBtn, line(Line::EditorFileSaveAsItemHint));
    setHint(PrintBtn, derived(Derived::EditorPrintBtnHint));
    setHint(NewBtn, InterfaceTexts::text(Text::NewFile));
    setHint(OpenBtn, InterfaceTexts::text(Text::OpenFile));
    setHint(PreviewButton, line(Line::EditorPreviewButtonHint));
    setHint(CutBtn, line(Line::EditorEditCutItemHint));
    setHint(CopyBtn, line(Line::EditorEditCopyItemHint));
    setHint(PasteBtn, line(Line::EditorEditPasteItemHint));
    setHint(UndoBtn, derived(Derived::EditorEditUndoItemHint));
    setHint(RedoBtn, derived(Derived::EditorRedoBtnHint));
    setHint(FindBtn, derived(Derived::EditorFindBtnHint));
    Disabled->setText(line(Line::EditorDisabledCaption));
    setHint(Disabled, derived(Derived::EditorDisabledHint));
    Hidden->setText(line(Line::EditorHiddenCaption));
    setHint(Hidden, derived(Derived::EditorHiddenHint));
    ProtectedIte->setText(line(Line::EditorProtectedIteCaption));
    setHint(ProtectedIte, derived(Derived::EditorProtectedIteHint));
    setHint(Spellcheck, InterfaceTexts::text(Text::SpellCheckHint));
    setHint(SpellLanguageComboBox1, InterfaceTexts::text(Text::SpellCheckLanguage));
    // The accessible name takes only the short form of the hint.
    SpellLanguageComboBox1->setAccessibleName(base::shortHint(InterfaceTexts::text(Text::SpellCheckLanguage)));

    setHint(FontName, InterfaceTexts::byLanguage(u"Font", u"Schriftart"));
    // The accessible name is copied from the tooltip that setHint has just set, so setHint must
    // come first.
    FontName->setAccessibleName(FontName->toolTip());
    setHint(FontSize, InterfaceTexts::byLanguage(u"Font size", u"Schriftgröße"));
    FontSize->setAccessibleName(FontSize->toolTip());
    setHint(NumberingStartEdit, line(Line::EditorNumberingStartEditHint));
    NumberingStartEdit->setAccessibleName(NumberingStartEdit->toolTip());
    BoldBtn->setText(line(Line::EditorBoldBtnCaption));
    setHint(BoldBtn, line(Line::EditorBoldBtnHint));
    ItalicBtn->setText(line(Line::EditorItalicBtnCaption));
    setHint(ItalicBtn, line(Line::EditorItalicBtnHint));
    UnderlineBtn->setText(line(Line::EditorUnderlineBtnCaption));
    setHint(UnderlineBtn, line(Line::EditorUnderlineBtnHint));
    setHint(ColorBtn, line(Line::EditorColorBtnHint));
    setHint(BackgroundBtn, line(Line::EditorBackgroundBtnHint));
    setHint(LeftBtn, line(Line::EditorLeftBtnHint));
    setHint(CenterBtn, line(Line::EditorCenterBtnHint));
    setHint(RightBtn, line(Line::EditorRightBtnHint));
    setHint(SuperscriptBtn, line(Line::EditorSuperscriptBtnHint));
    setHint(SubscriptBtn, line(Line::EditorSubscriptBtnHint));
    setHint(BulletsBtn, line(Line::EditorBulletsBtnHint));
    // Each tool button likewise takes its tooltip as its accessible name.
    for (QToolButton *b :
         {QopenBtn, SaveBtn,   SaveAsBtn, PrintBtn,       NewBtn,       OpenBtn,    PreviewButton, CutBtn,
          CopyBtn,  PasteBtn,  UndoBtn,   RedoBtn,        FindBtn,      Spellcheck, ColorBtn,      BackgroundBtn,
          LeftBtn,  CenterBtn, RightBtn,  SuperscriptBtn, SubscriptBtn, BulletsBtn})
        b->setAccessibleName(b->toolTip());

    // The caret's panel is as wide as its widest text, so it does not jump while the caret moves.
    const QString widest = InterfaceTexts::format(InterfaceTexts::text(Text::LineColumn), {"9999", "9999"});
    // The width is measured on the text with both numbers at 9999, plus an 8-pixel margin; a text
    // 92 pixels wide gives a minimum of 100.
    StatusPanels[0]->setMinimumWidth(StatusPanels[0]->fontMetrics().horizontalAdvance(widest) + 8);
    // The second panel is sized the same way, to its word in the current language.
    StatusPanels[1]->setMinimumWidth(
        StatusPanels[1]->fontMetrics().horizontalAdvance(InterfaceTexts::byLanguage(u"Modified", u"Geändert")) + 8);
    // The caption, change and selection refreshes run last, once every text is in place.
    updateCaption();
    RichEditChange();
    SelectionChange();
}

} // namespace examora::richtext
