/*
 * The composer window edits one questionnaire held in m_doc: two toolbars of commands, a form of
 * line edits for title, author, question, four answers, answer text, hint and explanation, check
 * boxes marking the correct answers, and a number box that moves between questions. Moving to
 * another question first stores the fields shown into m_doc, then shows the new one; saving stores
 * everything, asks about characters a file cannot hold, and then writes. Question and answer
 * fields in the Greek font show symbolfont::display text while fieldLine() gives the stored line
 * back, so m_symbolFields must always match the font applied. Find, spell check, the HTML switch
 * and zoom change fields through replaceLine(), which keeps each change undoable and marks the
 * work as edited.
 */
#include "TQuizComposeForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "ToolbarTiles.h"
#include "base/core/Folders.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/MainServices.h"
#include "base/core/Prompter.h"
#include "base/ui/DisplayFonts.h"
#include "base/ui/Hints.h"
#include "composer/core/FieldText.h"
#include "composer/ui/QuestionFindDialog.h"
#include "composer/ui/TZoomForm.h"
#include "package/core/PackageTexts.h"
#include "package/ui/TZipForm.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/FileDialogs.h"
#include "richtext/core/SymbolFont.h"
#include "spelling/ui/TSpellChecker.h"
#include "spelling/ui/TSpellLanguageComboBox.h"

namespace examora::composer {

using base::InterfaceTexts;
namespace Text = base::Text;
namespace symbolfont = richtext::symbolfont;
using base::setHint;
using questionnaire::ReadResult;

namespace {

// Compared with the questionnaire's font line when a file is loaded, and written back as that line
// by applyFontToFields; a field given this family joins m_symbolFields.
const QString kGreekFont = QStringLiteral("Symbol");
// Also a font-line value; a field given this family is laid out right to left by
// applyFontToFields.
const QString kHebrewFont = QStringLiteral("HebrewTH");
/**
 * A question copied here also travels in a format of our own: another program may hand back the plain
 * text changed (a last line break taken away, characters replaced), the question copied comes back exactly.
 */
const QString kQuestionMime = QStringLiteral("application/x-examora-question");

// A short name for the interface text of an entry, as used throughout the form.
QString text(int entry)
{
    return InterfaceTexts::text(entry);
}

/** The HTML switch's hint tells what the field takes in its present state. */
QString htmlSwitchHint(bool html)
{
    return InterfaceTexts::line(html ? base::Line::HtmlFormattingOnHint : base::Line::HtmlFormattingOffHint);
}

// Returns the object it was given, so creating, naming and storing a widget fit in one expression.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

/** A glyph on a small tile. */
QIcon glyphIcon(const QString &glyph, const QColor &tile, const QString &family = {})
{
    // All toolbar glyph tiles are drawn at size 24 by composer::glyphIcon; the toolbars show them
    // at the 22 set by setIconSize.
    return composer::glyphIcon(glyph, tile, 24, family);
}

/**
 * The question-number box. It tells whether a change of its value comes from typing into it: a
 * number being typed visits each of its prefixes, and the focus must stay in the box meanwhile.
 */
class NumberBox : public QSpinBox
{
public:
    // The flag belongs to the form (m_typingNumber), which SpinEdit1Change reads while a value
    // change from this box is being handled.
    NumberBox(bool &typing, QWidget *parent) : QSpinBox(parent), m_typing(typing) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Every key but the stepping ones and Enter can only edit the text.
        static constexpr int stepping[] = {Qt::Key_Up,       Qt::Key_Down,   Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter};
        // Example: a digit key is not in the list, so edits is true; Key_Up is, so edits is false
        // and the focus moves on as for any other navigation.
        const bool edits = std::find(std::begin(stepping), std::end(stepping), event->key()) == std::end(stepping);
        // The flag holds only while the base handler runs; valueChanged fires inside it, so
        // SpinEdit1Change sees the flag, and the rollback restores the earlier value afterwards.
        // Typing "12" passes through question 1 and then 12, with the focus kept in the box both
        // times.
        const QScopedValueRollback typing(m_typing, edits);
        QSpinBox::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        // Text committed by an input method is typing too, so it also keeps the focus in the box.
        const QScopedValueRollback typing(m_typing, true);
        QSpinBox::inputMethodEvent(event);
    }

private:
    bool &m_typing;
};

// Picks which drawing clipIcon() puts on its tile.
enum class ClipPicture
{
    Copy,
    Paste,
    Find
};

/** Drawn rather than taken from a font, so no machine shows a missing glyph's box. */
QIcon clipIcon(ClipPicture picture)
{
    // White round-capped strokes on a dark tile; the coordinate space is the one tiledIcon hands
    // to the painter.
    return tiledIcon(QColor(0x45, 0x5a, 0x64), [picture](QPainter &p) {
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        switch (picture) {
        case ClipPicture::Copy: // two sheets, one over the other
            p.drawRect(QRectF(9, 9, 14, 17));
            // The front sheet is filled with the tile colour, so it covers the outline of the
            // sheet behind it where the two overlap.
            p.setBrush(QColor(0x45, 0x5a, 0x64));
            p.drawRect(QRectF(17, 15, 14, 17));
            break;
        case ClipPicture::Paste: // a sheet and an arrow going onto it
            p.drawRect(QRectF(15, 14, 16, 19));
            // The arrow's shaft runs down to the right, and the two short strokes that meet at its
            // tip form the head.
            p.drawLine(QPointF(8, 9), QPointF(22, 23));
            p.drawLine(QPointF(22, 23), QPointF(22, 15));
            p.drawLine(QPointF(22, 23), QPointF(14, 23));
            break;
        case ClipPicture::Find: // a magnifying glass
            p.drawEllipse(QPointF(17, 17), 8, 8);
            // The handle gets a thicker pen than the ring.
            p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(23, 23), QPointF(31, 31));
            break;
        }
    });
}

/** A disk with a padlock: save, then lock. */
QIcon saveAndLockIcon()
{
    return tiledIcon(QColor(0x8d, 0x6e, 0x63), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 3.5));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree, so 0 to 180*16 draws the upper half: the
        // shackle over the lock body.
        p.drawArc(QRectF(13, 8, 14, 16), 0, 180 * 16);
        p.drawLine(QPointF(13, 16), QPointF(13, 19));
        p.drawLine(QPointF(27, 16), QPointF(27, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The lock body is filled white; the ellipse in the tile colour cuts the keyhole out of
        // it.
        p.drawRoundedRect(QRectF(9, 18, 22, 15), 2, 2);
        p.setBrush(QColor(0x8d, 0x6e, 0x63));
        p.drawEllipse(QPointF(20, 25), 2.5, 2.5);
    });
}

} // namespace

// The find walker gets searchQuestion() as its callback, so each question it visits is shown in
// the form. The widgets must exist before applyTexts() and FormCreate(), which fill them.
TQuizComposeForm::TQuizComposeForm(base::MainServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_find([this](int q) { return searchQuestion(q); })
{
    setObjectName(QStringLiteral("QuizComposeForm"));
    // A close that closeEvent() accepts deletes the form; closeEvent() refuses the close when
    // mayClose() says no.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    applyTexts();
    FormCreate();
    connect(InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TQuizComposeForm::retranslate);
}

void TQuizComposeForm::retranslate()
{
    applyTexts();
    // The caption and the count carry texts too; what the teacher typed stays as it is.
    SetFileName();
    refreshCount();
    // Longer captions need more room: the window grows to hold them at once.
    layout()->activate();
    // Inside the main window the MDI frame holds the form, so the frame is what must grow.
    QWidget *window = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    // expandedTo takes the larger of each dimension, so the window grows to the minimum hint but
    // never shrinks here.
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
}

TQuizComposeForm::~TQuizComposeForm() = default;

// The Result parameter lets handlers returning bool (SaveButtonClick) connect like void ones, the
// result being dropped. A null handler leaves the action without a connection.
template <typename Result>
QAction *TQuizComposeForm::addCommand(QToolBar *bar, const char *name, const QIcon &icon,
                                      Result (TQuizComposeForm::*handler)())
{
    // The text stays empty here; applyTexts() sets it from the tool tip in the language in force.
    auto *action = named(new QAction(icon, QString(), this), name);
    if (handler)
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    bar->addAction(action);
    // The tool button the toolbar made for the action gets the same object name as the action.
    bar->widgetForAction(action)->setObjectName(QLatin1String(name));
    return action;
}

// Widgets are added to the toolbars in the order they appear there; the fields and their layouts
// follow, and the tab order and buddies last.
void TQuizComposeForm::buildWindow()
{
    QStyle *s = style();
    m_ToolBar1 = named(new QToolBar(this), "ToolBar1");
    m_ToolBar1->setIconSize(QSize(22, 22));
    m_ToolButton3 =
        addCommand(m_ToolBar1, "ToolButton3", s->standardIcon(QStyle::SP_FileIcon), &TQuizComposeForm::FileNew);
    m_ToolButton3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_OpenButton =
        addCommand(m_ToolBar1, "OpenButton", s->standardIcon(QStyle::SP_DialogOpenButton), &TQuizComposeForm::FileOpen);
    m_OpenButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_MergeButton = addCommand(m_ToolBar1, "MergeButton", glyphIcon(QStringLiteral("+"), QColor(0x2e, 0x7d, 0x32)),
                               &TQuizComposeForm::MergeButtonClick);
    m_ToolButton1 = addCommand(m_ToolBar1, "ToolButton1", glyphIcon(QStringLiteral("\u21c5"), QColor(0x6a, 0x1b, 0x9a)),
                               &TQuizComposeForm::ToolButton1Click);
    m_ToolBar1->addSeparator();
    m_ToolButton6 = addCommand(m_ToolBar1, "ToolButton6", glyphIcon(QStringLiteral("\u2026"), QColor(0x15, 0x65, 0xc0)),
                               &TQuizComposeForm::FileSaveAs);
    m_ToolButton6->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_SaveButton = addCommand(m_ToolBar1, "SaveButton", s->standardIcon(QStyle::SP_DialogSaveButton),
                              &TQuizComposeForm::SaveButtonClick);
    m_SaveButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Several composers may be open: a shortcut reaches the one holding the focus.
    for (QAction *a : {m_ToolButton3, m_OpenButton, m_ToolButton6, m_SaveButton}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Added to the form itself, so WidgetWithChildrenShortcut covers every child of the form,
        // not only the toolbar.
        addAction(a);
    }
    m_ToolButton31 = addCommand(m_ToolBar1, "ToolButton31", saveAndLockIcon(), &TQuizComposeForm::ToolButton31Click);
    m_ToolBar1->addSeparator();

    // In an exclusive group checking one font button unchecks the others; pressedFont() relies on
    // exactly one being on.
    m_fontGroup = new QActionGroup(this);
    m_fontGroup->setExclusive(true);
    const QColor fontTile(0x37, 0x47, 0x4f);
    m_ToolButton10 = addCommand(m_ToolBar1, "ToolButton10", glyphIcon(QStringLiteral("A"), fontTile),
                                &TQuizComposeForm::ToolButton10Click);
    m_ToolButton11 = addCommand(m_ToolBar1, "ToolButton11", glyphIcon(QStringLiteral("\u03b1"), fontTile),
                                &TQuizComposeForm::ToolButton11Click);
    m_ToolButton12 = addCommand(m_ToolBar1, "ToolButton12", glyphIcon(QStringLiteral("\u05d0"), fontTile),
                                &TQuizComposeForm::ToolButton12Click);
    m_ToolButton14 =
        addCommand(m_ToolBar1, "ToolButton14", glyphIcon(QStringLiteral("F"), fontTile, QStringLiteral("Serif")),
                   &TQuizComposeForm::ToolButton14Click);
    for (QAction *a : {m_ToolButton10, m_ToolButton11, m_ToolButton12, m_ToolButton14}) {
        a->setCheckable(true);
        m_fontGroup->addAction(a);
    }
    // Normal is the starting font; showNewQuestionnaire() presses it again with its handler.
    m_ToolButton10->setChecked(true);

    m_FontComboBox = named(new QFontComboBox(this), "FontComboBox");
    m_FontComboBox->setFontFilters(QFontComboBox::AllFonts);
    m_FontComboBox->setMinimumContentsLength(12);
    m_ToolBar1->addWidget(m_FontComboBox);
    // FormCreate() and showLoadedQuestionnaire() block this signal while they set a stored name,
    // so no font is applied from there.
    connect(m_FontComboBox, &QFontComboBox::currentFontChanged, this, [this] { FontComboBoxChange(); });

    // Exit stands at the right end whatever the window's width.
    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ToolBar1->addWidget(spacer);
    m_ToolButton19 = addCommand(m_ToolBar1, "ToolButton19", s->standardIcon(QStyle::SP_DialogCloseButton),
                                &TQuizComposeForm::ToolButton19Click);

    m_ToolBar2 = named(new QToolBar(this), "ToolBar2");
    m_ToolBar2->setIconSize(QSize(22, 22));
    m_ZoomToolButton =
        addCommand(m_ToolBar2, "ZoomToolButton", glyphIcon(QStringLiteral("\u2922"), QColor(0x00, 0x69, 0x5c)),
                   &TQuizComposeForm::ZoomToolButtonClick);
    m_ZoomToolButton->setShortcut(QKeySequence(Qt::Key_F2));
    m_ToolButton21 = addCommand(m_ToolBar2, "ToolButton21", s->standardIcon(QStyle::SP_ArrowBack),
                                &TQuizComposeForm::ToolButton21Click);
    m_ToolButton21->setShortcut(QKeySequence(Qt::Key_F3));
    // Undo stays off until followUndo() finds a focused field that has something to undo.
    m_ToolButton21->setEnabled(false);
    for (QAction *a : {m_ZoomToolButton, m_ToolButton21}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    m_ToolButton26 = addCommand(m_ToolBar2, "ToolButton26", glyphIcon(QStringLiteral("</>"), QColor(0xef, 0x6c, 0x00)),
                                &TQuizComposeForm::ToolButton26Click);
    m_ToolButton26->setCheckable(true);
    // The HTML switch waits for the question or an answer field to take the focus
    // (followHtmlField).
    m_ToolButton26->setEnabled(false);
    m_ToolBar2->addSeparator();
    m_deleteButton =
        addCommand(m_ToolBar2, "deleteButton", glyphIcon(QStringLiteral("\u2212"), QColor(0xc6, 0x28, 0x28)),
                   &TQuizComposeForm::deleteButtonClick);
    m_insertButton = addCommand(m_ToolBar2, "insertButton", glyphIcon(QStringLiteral("+"), QColor(0x15, 0x65, 0xc0)),
                                &TQuizComposeForm::insertButtonClick);
    m_ToolBar2->addSeparator();
    buildTextCommands();

    // Captions for fields; the form owns them.
    auto label = [this](const char *name) { return named(new QLabel(this), name); };
    // textEdited fires only for the teacher's own edits, so loading text into a field does not
    // enable Save; textChanged fires for any change and keeps the undo button current.
    auto edit = [this](const char *name) {
        auto *e = named(new QLineEdit(this), name);
        connect(e, &QLineEdit::textEdited, this, &TQuizComposeForm::fieldsEdited);
        connect(e, &QLineEdit::textChanged, this, [this] { followUndo(focusedEditField()); });
        return e;
    };

    m_TitelLabel = label("TitelLabel");
    // Not made by edit(): TitelEditChange() enables Save and runs the title rule itself, and skips
    // both while m_loading is set.
    m_TitelEdit = named(new QLineEdit(this), "TitelEdit");
    QFont bold = m_TitelEdit->font();
    bold.setBold(true);
    m_TitelEdit->setFont(bold);
    connect(m_TitelEdit, &QLineEdit::textChanged, this, &TQuizComposeForm::TitelEditChange);
    connect(m_TitelEdit, &QLineEdit::textChanged, this, [this] { followUndo(focusedEditField()); });
    m_AutorLabel = label("AutorLabel");
    m_AutorEdit = edit("AutorEdit");
    m_AutorEdit->setFont(bold);
    QPalette navy = m_AutorEdit->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 0x80));
    m_AutorEdit->setPalette(navy);
    m_Frage = label("Frage");
    m_FrageEdit = edit("FrageEdit");
    // textChanged follows the HTML state whatever changed the text; textEdited converts typed
    // letters only, since shown lines are already converted.
    connect(m_FrageEdit, &QLineEdit::textChanged, this, [this] { followHtmlField(m_FrageEdit); });
    connect(m_FrageEdit, &QLineEdit::textEdited, this, [this] { followSymbolFont(m_FrageEdit); });
    m_AntwortenLabel = label("AntwortenLabel");
    m_AntwortenLabel->setAlignment(Qt::AlignCenter);
    // Indexed 0 to 3 for answers A to D, as m_answerEdits and m_checkBoxes are.
    static const char *const answerNames[4] = {"AntwortAEdit", "AntwortBEdit", "AntwortCEdit", "AntwortDEdit"};
    static const char *const boxNames[4] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"};
    m_GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    for (int i = 0; i < 4; ++i) {
        m_answerEdits[i] = edit(answerNames[i]);
        connect(m_answerEdits[i], &QLineEdit::textChanged, this, [this, i] { followHtmlField(m_answerEdits[i]); });
        connect(m_answerEdits[i], &QLineEdit::textEdited, this, [this, i] { followSymbolFont(m_answerEdits[i]); });
        m_checkBoxes[i] = named(new QCheckBox(this), boxNames[i]);
        // clicked fires only for a click or key, so showFields() setting the boxes never reaches
        // CheckBoxClick().
        connect(m_checkBoxes[i], &QCheckBox::clicked, this, [this, i] { CheckBoxClick(i); });
    }
    m_RadioButton5 = named(new QRadioButton(this), "RadioButton5");
    // A lone radio button is switched off by the boxes, which an exclusive one would refuse.
    m_RadioButton5->setAutoExclusive(false);
    // clicked rather than toggled, for the same reason as the check boxes.
    connect(m_RadioButton5, &QRadioButton::clicked, this, &TQuizComposeForm::RadioButton5Click);
    m_AntwortLabel = label("AntwortLabel");
    m_Multiple = label("Multiple");
    m_Reihenfolge = named(new QCheckBox(this), "Reihenfolge");
    // Changing the order box counts as a change to the questionnaire, as typing does.
    connect(m_Reihenfolge, &QCheckBox::clicked, this, &TQuizComposeForm::fieldsEdited);
    m_AntwortText = label("AntwortText");
    m_RichtigtxtEdit = edit("RichtigtxtEdit");
    m_TipLabel = label("TipLabel");
    m_TipEdit = edit("TipEdit");
    m_TipLabel->setBuddy(m_TipEdit);
    m_ErklaerungLabel = label("ErklaerungLabel");
    m_ErklaerungEdit = edit("ErklaerungEdit");

    m_FrageNo = label("FrageNo");
    // The box shares m_typingNumber with the form, which reads it in SpinEdit1Change.
    m_SpinEdit1 = named(new NumberBox(m_typingNumber, this), "SpinEdit1");
    // Numbers outside 1 to MaxQuestion cannot be shown; goToQuestion() clamps as well.
    m_SpinEdit1->setRange(1, Composition::MaxQuestion);
    m_SpinEdit1->setMinimumWidth(80);
    // Every value change stores the question left and shows the new one; setNumberBoxSilently()
    // blocks this when the form shows the question itself.
    connect(m_SpinEdit1, &QSpinBox::valueChanged, this, &TQuizComposeForm::SpinEdit1Change);
    m_SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    m_SpeedButton2->setArrowType(Qt::UpArrow);
    connect(m_SpeedButton2, &QToolButton::clicked, this, &TQuizComposeForm::SpeedButton2Click);
    m_SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    m_SpeedButton1->setArrowType(Qt::DownArrow);
    connect(m_SpeedButton1, &QToolButton::clicked, this, &TQuizComposeForm::SpeedButton1Click);
    m_StaticText1 = label("StaticText1");
    m_StaticText1->setFrameShape(QFrame::StyledPanel);
    m_StaticText1->setFrameShadow(QFrame::Sunken);

    // The check boxes stand in the rows of their answer fields, with the group's frame drawn behind
    // them, so each box stays level with its answer whatever the fonts and the style.
    auto *answers = new QGridLayout;
    answers->setVerticalSpacing(6);
    // Row 0 is kept as high as the group's title, so the first box sits below the title, not on
    // it.
    const int titleRow = m_GroupBox1->fontMetrics().height();
    answers->setRowMinimumHeight(0, titleRow);
    // The frame spans rows 0 to 5 of column 2, the column the boxes and the radio button share.
    answers->addWidget(m_GroupBox1, 0, 2, 6, 1);
    answers->addWidget(m_AntwortenLabel, 1, 0, 4, 1);
    for (int i = 0; i < 4; ++i) {
        answers->addWidget(m_answerEdits[i], i + 1, 1);
        answers->addWidget(m_checkBoxes[i], i + 1, 2);
        // Raised so each box stays above the frame that shares its cell and takes the clicks.
        m_checkBoxes[i]->raise();
    }
    answers->addWidget(m_RadioButton5, 5, 2);
    m_RadioButton5->raise();
    // The radio button's row is as high as a field plus 4, so it is not squeezed below the last
    // answer.
    answers->setRowMinimumHeight(5, m_FrageEdit->sizeHint().height() + 4);
    answers->addWidget(m_AntwortLabel, 1, 3);
    answers->addWidget(m_Multiple, 5, 3);
    answers->setColumnStretch(1, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_checkBoxes[0], m_checkBoxes[1], m_checkBoxes[2],
                                                       m_checkBoxes[3], m_RadioButton5})
        answers->setAlignment(w, Qt::AlignHCenter);
    // Kept so applyTexts() can widen column 2 to fit the new captions.
    m_answersGrid = answers;

    auto *form = new QGridLayout;
    form->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](QLabel *l, QWidget *w) {
        form->addWidget(l, row, 0);
        form->addWidget(w, row, 1);
        ++row;
    };
    addRow(m_TitelLabel, m_TitelEdit);
    addRow(m_AutorLabel, m_AutorEdit);
    addRow(m_Frage, m_FrageEdit);
    // The answers grid spans both form columns, so its own columns keep their widths apart from
    // the form's.
    form->addLayout(answers, row++, 0, 1, 2);
    form->addWidget(m_Reihenfolge, row++, 1, Qt::AlignLeft);
    addRow(m_AntwortText, m_RichtigtxtEdit);
    addRow(m_TipLabel, m_TipEdit);
    addRow(m_ErklaerungLabel, m_ErklaerungEdit);

    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_FrageNo);
    navigation->addWidget(m_SpinEdit1);
    navigation->addWidget(m_SpeedButton2);
    navigation->addWidget(m_SpeedButton1);
    navigation->addStretch();
    navigation->addWidget(m_StaticText1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 6);
    outer->setSpacing(4);
    // The interchange menu bar stands above both toolbars.
    outer->setMenuBar(buildInterchangeMenu());
    outer->addWidget(m_ToolBar1);
    outer->addWidget(m_ToolBar2);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addLayout(form);
    body->addStretch();
    body->addLayout(navigation);
    outer->addLayout(body, 1);

    // These controls report focus and key presses to eventFilter(), which navigates and follows
    // the undo and HTML state.
    for (QObject *o : std::initializer_list<QObject *>{
             m_TitelEdit, m_AutorEdit, m_SpinEdit1, m_checkBoxes[0], m_checkBoxes[1], m_checkBoxes[2], m_checkBoxes[3],
             m_RadioButton5, m_FrageEdit, m_answerEdits[0], m_answerEdits[1], m_answerEdits[2], m_answerEdits[3],
             m_RichtigtxtEdit, m_TipEdit, m_ErklaerungEdit})
        o->installEventFilter(this);

    // The answers one after the other, then the boxes that mark them correct.
    QWidget *const tabOrder[] = {m_TitelEdit,      m_AutorEdit,      m_FrageEdit,      m_answerEdits[0],
                                 m_answerEdits[1], m_answerEdits[2], m_answerEdits[3], m_checkBoxes[0],
                                 m_checkBoxes[1],  m_checkBoxes[2],  m_checkBoxes[3],  m_RadioButton5,
                                 m_Reihenfolge,    m_RichtigtxtEdit, m_TipEdit,        m_ErklaerungEdit,
                                 m_SpinEdit1,      m_SpeedButton2,   m_SpeedButton1};
    // Each widget is set before the next one, pair by pair, which gives the whole chain in array
    // order.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Each caption names its field, for the keyboard and for a screen reader.
    m_TitelLabel->setBuddy(m_TitelEdit);
    m_AutorLabel->setBuddy(m_AutorEdit);
    m_Frage->setBuddy(m_FrageEdit);
    m_AntwortText->setBuddy(m_RichtigtxtEdit);
    m_ErklaerungLabel->setBuddy(m_ErklaerungEdit);
    m_FrageNo->setBuddy(m_SpinEdit1);

    // Only a starting size; retranslate() later grows the window if the captions need more room.
    resize(720, 560);
}

// The second toolbar's text commands: spell check of all questions and of one, the spell options
// menu, HTML recognition, the language box, and copy, paste and find of a whole question, plus two
// hidden editors used as carriers.
void TQuizComposeForm::buildTextCommands()
{
    const QColor spellTile(0x2e, 0x7d, 0x32);
    m_ToolButton29 = addCommand(m_ToolBar2, "ToolButton29", glyphIcon(QStringLiteral("\u2713\u2713"), spellTile),
                                &TQuizComposeForm::ToolButton29Click);
    m_ToolButton20 = addCommand(m_ToolBar2, "ToolButton20", glyphIcon(QStringLiteral("\u2713"), spellTile),
                                &TQuizComposeForm::ToolButton20Click);
    m_ToolButton20->setShortcut(QKeySequence(Qt::Key_F7));
    m_ToolButton20->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_ToolButton20);

    m_SpellOptionMenu = named(new QMenu(this), "SpellOptionMenu");
    auto *parts = new QActionGroup(this);
    // Exclusive, so that the menu draws them as the radio items they are; All1Click keeps one on.
    parts->setExclusive(true);
    // Adds a checkable, named item to the spell options menu; its caption comes in applyTexts().
    auto item = [this](const char *name, bool checked) {
        auto *a = named(m_SpellOptionMenu->addAction(QString()), name);
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    m_All1 = item("All1", true);
    m_Questions1 = item("Questions1", false);
    m_Answers1 = item("Answers1", false);
    for (QAction *a : {m_All1, m_Questions1, m_Answers1}) {
        parts->addAction(a);
        // The handler receives the item clicked, so one slot serves all three.
        connect(a, &QAction::triggered, this, [this, a] { All1Click(a); });
    }
    m_SpellOptionMenu->addSeparator();
    m_Hint1 = item("Hint1", true);
    // The explicit void is needed because Result cannot be deduced from nullptr; this command only
    // opens its menu.
    m_ToolButton30 =
        addCommand<void>(m_ToolBar2, "ToolButton30", glyphIcon(QStringLiteral("\u2261"), spellTile), nullptr);
    m_ToolButton30->setMenu(m_SpellOptionMenu);
    // InstantPopup opens the menu on any click, since the action itself has no handler.
    if (auto *button = qobject_cast<QToolButton *>(m_ToolBar2->widgetForAction(m_ToolButton30)))
        button->setPopupMode(QToolButton::InstantPopup);
    m_ToolButton25 =
        addCommand(m_ToolBar2, "ToolButton25", htmlRecognitionIcon(), &TQuizComposeForm::ToolButton25Click);
    m_ToolButton25->setCheckable(true);

    m_SpellChecker1 = named(new spelling::TSpellChecker(this), "SpellChecker1");
    m_SpellChecker1->setLanguage(1031);
    m_SpellChecker1->setOptions(spelling::defaultSpellOptions());
    m_SpellChecker1->setMisspellColor(Qt::red);
    m_SpellChecker1->setModalDialog(true);
    m_SpellChecker1->setHtmlSupport(false);
    connect(m_SpellChecker1, &spelling::TSpellChecker::finished, this, &TQuizComposeForm::SpellChecker1Finished);
    // ToolButton29Click() reads m_SpellRunOn after each question and stops its walk once a check
    // was cancelled.
    connect(m_SpellChecker1, &spelling::TSpellChecker::cancelled, this, [this] { m_SpellRunOn = false; });
    m_SpellLanguageComboBox1 = named(new spelling::TSpellLanguageComboBox(this), "SpellLanguageComboBox1");
    m_SpellLanguageComboBox1->setMinimumContentsLength(10);
    m_SpellLanguageComboBox1->setSpellChecker(m_SpellChecker1);
    // The composer starts with the language the editor checks in.
    const base::SpellLanguageSetting language = m_services.spellLanguage();
    // Without a stored language name the language box keeps its own choice.
    if (!language.name.isEmpty())
        m_SpellLanguageComboBox1->selectLanguage(language.name, language.engine);
    // addWidget returns the action holding the box, which gets its own name here.
    m_ToolBar2->addWidget(m_SpellLanguageComboBox1)->setObjectName(QStringLiteral("SpellLanguageComboBox1Action"));
    m_ToolBar2->addSeparator();

    m_ToolButton5 =
        addCommand(m_ToolBar2, "ToolButton5", clipIcon(ClipPicture::Copy), &TQuizComposeForm::ToolButton5Click);
    m_ToolButton18 =
        addCommand(m_ToolBar2, "ToolButton18", clipIcon(ClipPicture::Paste), &TQuizComposeForm::ToolButton18Click);
    m_ToolButton32 =
        addCommand(m_ToolBar2, "ToolButton32", clipIcon(ClipPicture::Find), &TQuizComposeForm::ToolButton32Click);

    // Hidden editors used only to carry text; NoWrap keeps each line a single line.
    auto memo = [this](const char *name) {
        auto *m = named(new QPlainTextEdit(this), name);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->hide();
        return m;
    };
    // The text handed to the spell checker, one line per searched field.
    m_SpellMemo = memo("SpellMemo");
    // Holds the searched lines of the question the find is in, and is cleared when the find ends.
    m_RxRichEdit1 = named(new QTextEdit(this), "RxRichEdit1");
    m_RxRichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    m_RxRichEdit1->hide();
}

// Sets every caption and hint in the language in force; called once at construction and on each
// retranslate(). Toolbar commands take their action text from the tool tip, except separators and
// widget actions (font box, language box, spacer).
void TQuizComposeForm::applyTexts()
{
    applyInterchangeTexts();
    m_TitelLabel->setText(text(Text::Title));
    m_AutorLabel->setText(text(Text::Author));
    m_Frage->setText(text(Text::Question));
    setHint(m_FrageEdit, text(Text::QuestionHint));
    // The heading runs down beside the four answer fields, one letter a line.
    m_AntwortenLabel->setText(text(Text::AnswerSpaced).split(u' ', Qt::SkipEmptyParts).join(u'\n'));
    m_AntwortText->setText(text(Text::AnswerText));
    setHint(m_RichtigtxtEdit, text(Text::AnswerTextHint));
    m_ErklaerungLabel->setText(text(Text::Explanation));
    setHint(m_ErklaerungEdit, text(Text::ExplanationHint));
    m_AntwortLabel->setText(text(Text::Answer));
    m_FrageNo->setText(text(Text::QuestionNo));
    setHint(m_SpinEdit1, text(Text::ShortcutKeysHint));
    m_Reihenfolge->setText(text(Text::MaintainOrder));
    setHint(m_Reihenfolge, text(Text::OrderHint));
    m_GroupBox1->setTitle(text(Text::CorrectLabel));
    m_RadioButton5->setText(text(Text::NotButton));
    setHint(m_RadioButton5, text(Text::NotMultipleChoiceHint));
    m_Multiple->setText(InterfaceTexts::byLanguage(u"multiple choice", u"Multiple Choice"));
    m_TipLabel->setText(text(Text::HintCaption));
    setHint(m_TipEdit, text(Text::HintHint));
    // The ampersand makes Alt with the letter toggle that answer's box.
    static const char *const letters[4] = {"&A", "&B", "&C", "&D"};
    for (int i = 0; i < 4; ++i)
        m_checkBoxes[i]->setText(QLatin1String(letters[i]));

    setHint(m_ToolButton3, text(Text::NewFile));
    setHint(m_OpenButton, text(Text::OpenFile));
    setHint(m_MergeButton, text(Text::MergeHint));
    setHint(m_ToolButton1, text(Text::InterchangeHint));
    setHint(m_ToolButton6, text(Text::SaveAs));
    setHint(m_SaveButton, text(Text::Save));
    setHint(m_ToolButton31, InterfaceTexts::line(base::Line::SaveAndLockHint));
    setHint(m_ToolButton10, text(Text::NormalFontHint));
    setHint(m_ToolButton11, text(Text::GreekFontHint));
    setHint(m_ToolButton12, text(Text::HebrewFontHint));
    setHint(m_ToolButton14, text(Text::OwnFontHint));
    setHint(m_FontComboBox, text(Text::SelectOwnFont));
    setHint(m_ToolButton19, text(Text::Exit));
    setHint(m_deleteButton, text(Text::DeleteQuestionHint));
    setHint(m_insertButton, text(Text::InsertQuestionHint));
    // The switch's hint follows its present state, so a retranslation keeps it matching.
    setHint(m_ToolButton26, htmlSwitchHint(m_ToolButton26->isChecked()));
    setHint(m_ZoomToolButton, text(Text::ZoomWindowHint));
    setHint(m_ToolButton21, text(Text::UndoHint));
    setHint(m_SpeedButton1, text(Text::LastQuestion));
    setHint(m_ToolButton29, InterfaceTexts::line(base::Line::ComposerToolButton29Hint));
    setHint(m_ToolButton20, text(Text::SpellCheckHint));
    setHint(m_ToolButton30, InterfaceTexts::line(base::Line::ComposerToolButton30Hint));
    m_All1->setText(InterfaceTexts::line(base::Line::ComposerAll1Caption));
    m_Questions1->setText(InterfaceTexts::line(base::Line::ComposerQuestions1Caption));
    m_Answers1->setText(InterfaceTexts::line(base::Line::ComposerAnswers1Caption));
    m_Hint1->setText(InterfaceTexts::line(base::Line::ComposerHint1Caption));
    m_All1->setStatusTip(InterfaceTexts::line(base::Line::ComposerAll1Hint));
    m_Questions1->setStatusTip(InterfaceTexts::line(base::Line::ComposerQuestions1Hint));
    m_Answers1->setStatusTip(InterfaceTexts::line(base::Line::ComposerAnswers1Hint));
    m_Hint1->setStatusTip(InterfaceTexts::line(base::Line::ComposerHint1Hint));
    setHint(m_ToolButton25, InterfaceTexts::line(m_ToolButton25->isChecked() ? base::Line::HtmlRecognitionOnHint
                                                                             : base::Line::HtmlRecognitionOffHint));
    setHint(m_SpellLanguageComboBox1, text(Text::SpellCheckLanguage));
    m_SpellLanguageComboBox1->setAccessibleName(m_SpellLanguageComboBox1->toolTip());
    setHint(m_ToolButton5, text(Text::CopyQuestionHint));
    setHint(m_ToolButton18, text(Text::PasteQuestionHint));
    setHint(m_ToolButton32, InterfaceTexts::derived(base::Derived::EditorFindBtnHint));
    setHint(m_SpeedButton2, text(Text::FirstQuestion));
    // A command's name is its short hint, in the language in force.
    for (QAction *a : m_ToolBar1->actions() + m_ToolBar2->actions())
        if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
            a->setText(a->toolTip());
    // The shortcut stands in the hint, where a teacher finds it.
    for (QAction *a : {m_ToolButton3, m_OpenButton, m_ToolButton6, m_SaveButton}) {
        // Example: Ctrl and S give " (Ctrl+S)" in the platform's own notation, appended to tool
        // tip and status tip after the action text was taken, so the command's name stays without
        // the keys.
        const QString keys = QStringLiteral(" (%1)").arg(a->shortcut().toString(QKeySequence::NativeText));
        a->setToolTip(a->toolTip() + keys);
        a->setStatusTip(a->statusTip() + keys);
    }

    // Controls without a caption of their own are announced by what they hold or by their hint.
    static const char *const answerLetters[4] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        m_answerEdits[i]->setAccessibleName(text(Text::Answer) + u' ' + QLatin1String(answerLetters[i]));
    // The arrow buttons and the font box have no caption, so their hint names them.
    m_SpeedButton1->setAccessibleName(m_SpeedButton1->toolTip());
    m_SpeedButton2->setAccessibleName(m_SpeedButton2->toolTip());
    m_FontComboBox->setAccessibleName(m_FontComboBox->toolTip());

    // Equal widths keep the indicators in one column, centred in the frame, for any language's texts.
    int width = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_checkBoxes[0], m_checkBoxes[1], m_checkBoxes[2],
                                                       m_checkBoxes[3], m_RadioButton5}) {
        // Fixed widths from a previous language are cleared before the controls are measured
        // again.
        w->setMinimumWidth(0);
        w->setMaximumWidth(QWIDGETSIZE_MAX);
        // width becomes the widest of the five size hints.
        width = std::max(width, w->sizeHint().width());
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_checkBoxes[0], m_checkBoxes[1], m_checkBoxes[2],
                                                       m_checkBoxes[3], m_RadioButton5})
        w->setFixedWidth(width);
    // Example: boxes 60 wide need a column of 84, unless the group box's own hint is wider, which
    // then wins.
    m_answersGrid->setColumnMinimumWidth(2, std::max(width + 24, m_GroupBox1->sizeHint().width()));
}

// Takes the own font name stored by the services, or the font box's current family when none is
// stored, and then shows an empty questionnaire.
void TQuizComposeForm::FormCreate()
{
    m_ownFontName = m_services.composerFontName();
    {
        // Blocked so FontComboBoxChange() does not apply a font before the questionnaire exists.
        const QSignalBlocker block(m_FontComboBox);
        if (m_ownFontName.isEmpty())
            m_ownFontName = m_FontComboBox->currentFont().family();
        else
            m_FontComboBox->setCurrentFont(QFont(m_ownFontName));
        // The box shows the stored name even where this machine lacks that font.
        m_FontComboBox->setEditText(m_ownFontName);
    }
    // Presses the Normal font and shows question 1 of a fresh questionnaire.
    showNewQuestionnaire();
}

// Out-of-range indexes are clamped: -1 gives the Normal button, 7 gives ToolButton14.
QAction *TQuizComposeForm::fontButton(int index) const
{
    QAction *const buttons[4] = {m_ToolButton10, m_ToolButton11, m_ToolButton12, m_ToolButton14};
    return buttons[std::clamp(index, 0, 3)];
}

// ----- showing and storing -----

QuestionFields TQuizComposeForm::shownFields() const
{
    // Reads the widgets into one question: question and answers through fieldLine(), so Greek
    // fields give their lines back; answer text, hint and explanation never take the special font
    // and are read as shown.
    QuestionFields f;
    f.question = fieldLine(m_FrageEdit);
    for (int i = 0; i < 4; ++i)
        f.answers[i] = fieldLine(m_answerEdits[i]);
    // typed marks a question answered by typing rather than by choosing.
    f.typed = m_RadioButton5->isChecked();
    f.choices = 0;
    for (int i = 0; i < 4; ++i)
        if (m_checkBoxes[i]->isChecked())
            f.choices |= static_cast<unsigned char>(1u << i);
    f.keepOrder = m_Reihenfolge->isChecked();
    f.answerText = m_RichtigtxtEdit->text();
    f.hint = m_TipEdit->text();
    f.explanation = m_ErklaerungEdit->text();
    return f;
}

void TQuizComposeForm::ShowQuestion(int q)
{
    // Shows question q as m_doc holds it, without storing what is shown.
    showFields(m_doc.fields(q));
}

// The reverse of shownFields(): lines go through showLine(), so Greek fields show their letters.
void TQuizComposeForm::showFields(const QuestionFields &f)
{
    showLine(m_FrageEdit, f.question);
    for (int i = 0; i < 4; ++i)
        showLine(m_answerEdits[i], f.answers[i]);
    m_RadioButton5->setChecked(f.typed);
    for (int i = 0; i < 4; ++i)
        m_checkBoxes[i]->setChecked(!f.typed && (f.choices & (1u << i)));
    m_Reihenfolge->setChecked(f.keepOrder);
    m_RichtigtxtEdit->setText(f.answerText);
    m_TipEdit->setText(f.hint);
    m_ErklaerungEdit->setText(f.explanation);
    // Each field shows the beginning of its line rather than the end, where setText leaves the
    // cursor.
    for (QLineEdit *e : {m_FrageEdit, m_answerEdits[0], m_answerEdits[1], m_answerEdits[2], m_answerEdits[3],
                         m_RichtigtxtEdit, m_TipEdit, m_ErklaerungEdit})
        e->setCursorPosition(0);
}

void TQuizComposeForm::StoreQuestion()
{
    // Every store enables Save, navigation included.
    m_doc.storeQuestion(shownFields());
    m_SaveButton->setEnabled(true);
}

void TQuizComposeForm::storeAll()
{
    // Title and author are stored only here, not by StoreQuestion().
    m_doc.setTitle(m_TitelEdit->text());
    m_doc.setAuthor(m_AutorEdit->text());
    StoreQuestion();
}

void TQuizComposeForm::PadLines(int q)
{
    // The count shown is refreshed because padLines may change the number of questions.
    m_doc.padLines(q);
    refreshCount();
}

void TQuizComposeForm::refreshCount()
{
    m_StaticText1->setText(text(Text::NumberOfQuestions) + QString::number(m_doc.questionCount()));
}

void TQuizComposeForm::SetFileName()
{
    // The caption is the file's short name followed by the composer caption.
    setWindowTitle(m_doc.shortName() + text(Text::ComposeCaption));
}

void TQuizComposeForm::setNumberBoxSilently(int q)
{
    // No valueChanged is sent, so nothing is stored or shown; the caller shows the question
    // itself.
    const QSignalBlocker block(m_SpinEdit1);
    m_SpinEdit1->setValue(Composition::clampQuestion(q));
}

void TQuizComposeForm::goToQuestion(int q)
{
    // The change runs SpinEdit1Change(), which stores the question left. A value equal to the
    // present one sends no signal, so nothing is stored or shown.
    m_SpinEdit1->setValue(Composition::clampQuestion(q));
}

void TQuizComposeForm::fieldsEdited()
{
    // Typed work counts as a change at once, so Save is there when the teacher reaches for it.
    m_SaveButton->setEnabled(true);
}

// ----- navigation and keys -----

void TQuizComposeForm::SpinEdit1Change(int value)
{
    // The fields are stored before setCurrentQuestion, while they still show the question being
    // left; in the other order the old fields would land in question q.
    const int q = Composition::clampQuestion(value);
    PadLines(q);
    StoreQuestion();
    m_doc.setCurrentQuestion(q);
    ShowQuestion(q);
    // A number still being typed keeps the focus: its next digit belongs in the box, not in the question.
    if (!m_typingNumber)
        m_FrageEdit->setFocus();
}

void TQuizComposeForm::SpeedButton1Click()
{
    // With no questions the count is 0, and max makes it question 1.
    goToQuestion(std::max(1, m_doc.questionCount()));
}

void TQuizComposeForm::SpeedButton2Click()
{
    goToQuestion(1);
}

// Follows focus for the undo and HTML buttons, and turns keys in the watched controls into
// navigation between questions.
bool TQuizComposeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        // Focus changes matter only for the ten edit fields; the boxes and the number box pass
        // them on.
        if (field && editFields().contains(field)) {
            const bool in = event->type() == QEvent::FocusIn;
            // A popup (the field's own menu) leaves the field being edited.
            const bool left = !in && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
            if (in)
                followUndo(field);
            else if (left)
                followUndo(nullptr);
            // Only the question and answer fields drive the HTML switch; a popup leaves it as it
            // is.
            if (isHtmlField(field) && in)
                followHtmlField(field, true);
            else if (isHtmlField(field) && left)
                leaveHtmlField();
        }
        // Focus events are never consumed, so the fields still get them.
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool isField = qobject_cast<QLineEdit *>(watched) != nullptr;
    // interpretText commits the typed number, which runs SpinEdit1Change() when the value changed;
    // the key is consumed.
    if (watched == m_SpinEdit1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The typed number is complete: go to the question, as the other ways of navigating do.
        m_SpinEdit1->interpretText();
        m_FrageEdit->setFocus();
        return true;
    }
    const int current = m_SpinEdit1->value();
    // In a field, Up and Down step questions (on question 5, Up goes to 6 and Down to 4) and Page
    // keys move to the number box. Elsewhere Page keys step and Home and End jump to the first and
    // last question.
    if (isField) {
        switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_SpinEdit1->setFocus();
            return true;
        case Qt::Key_Up:
            goToQuestion(current + 1);
            return true;
        case Qt::Key_Down:
            // On question 1, Down asks for 0, which the clamp turns back into 1.
            goToQuestion(current - 1);
            return true;
        default:
            break;
        }
    } else {
        // Up and Down in the number box are not handled here, so the box steps its value itself.
        switch (key) {
        case Qt::Key_PageUp:
            goToQuestion(current + 1);
            return true;
        case Qt::Key_PageDown:
            goToQuestion(current - 1);
            return true;
        case Qt::Key_Home:
            goToQuestion(1);
            return true;
        case Qt::Key_End:
            goToQuestion(std::max(1, m_doc.questionCount()));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TQuizComposeForm::RadioButton5Click()
{
    // A radio button that is not auto-exclusive unchecks on a click when already checked; setting
    // it again keeps it on.
    m_RadioButton5->setChecked(true);
    // A typed question has no correct choices, so all four boxes go off.
    for (QCheckBox *box : m_checkBoxes)
        box->setChecked(false);
    fieldsEdited();
    m_FrageEdit->setFocus();
}

void TQuizComposeForm::CheckBoxClick(int choice)
{
    // All four boxes behave alike: any of them marks the question as multiple choice by clearing
    // the radio button.
    Q_UNUSED(choice);
    m_RadioButton5->setChecked(false);
    fieldsEdited();
    m_FrageEdit->setFocus();
}

// ----- files -----

base::FileRequest TQuizComposeForm::fileRequest(const QString &caption) const
{
    base::FileRequest request;
    request.caption = caption;
    // Dialogs start in the program's quiz folder with the filter index remembered by the services.
    request.folder = base::Folders::programFolder() + QStringLiteral("Quiz Files");
    request.filter = questionnaire::composerFileFilter();
    request.filterIndex = m_services.quizFilterIndex();
    request.defaultExtensions = questionnaire::composerDefaultExtensions();
    return request;
}

bool TQuizComposeForm::AskToSaveChanges()
{
    // The comparison uses the widgets as shown, so text typed but not yet stored also counts as
    // unsaved.
    if (!m_doc.hasUnsavedWork(m_TitelEdit->text(), m_AutorEdit->text(), shownFields()))
        return true;
    // A questionnaire never saved has no file to name.
    const QString question =
        m_doc.isUntitled()
            ? InterfaceTexts::byLanguage(u"The new questionnaire has not been saved yet. Do you want to save it?",
                                         u"Das neue Questionnaire ist noch nicht gespeichert. Wollen Sie es speichern?")
            : text(Text::TheFile) + m_doc.fileName() + text(Text::HasBeenChanged);
    const base::Button answer =
        base::Prompter::instance().ask(base::Beep::Question, base::BoxKind::Confirmation, question,
                                       base::Button::Yes | base::Button::No | base::Button::Cancel);
    if (answer == base::Button::Yes)
        return SaveButtonClick(); // a save that did not happen must not let the work go
    // No discards the work and lets the caller go on; Cancel returns false.
    return answer == base::Button::No;
}

void TQuizComposeForm::FileNew()
{
    // Only when the teacher saved, declined, or had nothing to save.
    if (AskToSaveChanges())
        showNewQuestionnaire();
}

void TQuizComposeForm::showNewQuestionnaire()
{
    // Names of imported files belong to the questionnaire before and go with it.
    m_doc.reset();
    m_importedFiles.clear();
    m_importedName.clear();
    SetFileName();
    // Silent, so SpinEdit1Change() cannot store the old shown fields into the reset questionnaire.
    setNumberBoxSilently(1);
    // m_loading keeps TitelEditChange() from running the title rule and enabling Save while the
    // title is filled in.
    m_loading = true;
    m_TitelEdit->setText(m_doc.title());
    m_AutorEdit->setText(m_doc.author());
    m_loading = false;
    // The dashes are taken from the title directly, because the title rule was skipped while
    // loading.
    m_dashes = TitleDashes::of(m_doc.title());
    m_ToolButton10->setChecked(true);
    // setChecked on an action does not emit triggered, so the handler is called as well.
    ToolButton10Click();
    ShowQuestion(1);
    refreshCount();
    m_TitelEdit->setFocus();
    // Cleared last, because the steps before may enable Save.
    m_doc.setModified(false);
    m_SaveButton->setEnabled(false);
}

void TQuizComposeForm::FileOpen()
{
    if (!AskToSaveChanges())
        return;
    // No path means the dialog was cancelled.
    const std::optional<QString> path = base::Prompter::instance().openFile(fileRequest(text(Text::OpenFile)));
    if (!path)
        return;

    const ReadResult result = m_doc.open(*path);
    if (!result.ok()) {
        // The questionnaire shown before stays, with its own name, so no save can reach the refused file.
        questionnaire::reportReadError(result);
        return;
    }
    // An opened file has its own name, so names from an import no longer apply.
    m_importedFiles.clear();
    m_importedName.clear();
    showLoadedQuestionnaire();
    m_doc.setModified(false);
    m_SaveButton->setEnabled(false);
}

// Shows what m_doc now holds: title, author, font and question 1. m_loading covers all of it, and
// the dashes are set before a font button is pressed, so the font lands on the right side.
void TQuizComposeForm::showLoadedQuestionnaire()
{
    m_loading = true;
    // Set first and silently, so no store reaches the loaded questionnaire.
    setNumberBoxSilently(1);
    SetFileName();
    m_TitelEdit->setText(m_doc.title());
    m_AutorEdit->setText(m_doc.author());
    const QString font = m_doc.fontLine();
    m_dashes = TitleDashes::of(m_doc.title());
    // A known font line presses its button; any other name is taken as the own font and put into
    // the font box with its signal blocked.
    if (font == questionnaire::kNormalFont) {
        m_ToolButton10->setChecked(true);
        ToolButton10Click();
    } else if (font == kGreekFont) {
        m_ToolButton11->setChecked(true);
        ToolButton11Click();
    } else if (font == kHebrewFont) {
        m_ToolButton12->setChecked(true);
        ToolButton12Click();
    } else {
        m_ownFontName = font;
        {
            const QSignalBlocker block(m_FontComboBox);
            m_FontComboBox->setCurrentFont(QFont(font));
            m_FontComboBox->setEditText(font);
        }
        m_ToolButton14->setChecked(true);
        ToolButton14Click();
    }
    // m_dashes already matches the title set above, so this finds no change and applies no font a
    // second time.
    ApplyTitleFontRule();
    ShowQuestion(1);
    // The shown question is also made current in m_doc.
    m_doc.setCurrentQuestion(1);
    refreshCount();
    m_FrageEdit->setFocus();
    m_loading = false;
}

void TQuizComposeForm::MergeButtonClick()
{
    const std::optional<QString> path =
        base::Prompter::instance().openFile(fileRequest(text(Text::MergeHint).section(u'|', 0, 0).trimmed()));
    if (!path)
        return;
    // On failure only the error is reported; the form is left as it was.
    const ReadResult result = m_doc.merge(*path);
    if (!result.ok()) {
        questionnaire::reportReadError(result);
        return;
    }
    // The question shown keeps its number, and what was typed into it stays with it.
    StoreQuestion();
    SetFileName();
    // A merge is a change to the questionnaire even though nothing was typed.
    m_SaveButton->setEnabled(true);
    refreshCount();
}

void TQuizComposeForm::ToolButton1Click()
{
    // The shown question is padded, stored and made current, and the title stored, before
    // interchange works on m_doc.
    m_doc.setCurrentQuestion(m_SpinEdit1->value());
    PadLines(m_doc.currentQuestion());
    StoreQuestion();
    m_doc.setTitle(m_TitelEdit->text());
    if (!m_doc.interchange()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, text(Text::CannotInterchange));
        return;
    }
    SetFileName();
    m_TitelEdit->setText(m_doc.title()); // runs the title rule, which moves a special font
    // Only the question and answer fields are shown again from the current question.
    const QuestionFields f = m_doc.currentFields();
    showLine(m_FrageEdit, f.question);
    for (int i = 0; i < 4; ++i)
        showLine(m_answerEdits[i], f.answers[i]);
    // Reapplies the pressed font, which reads the lines just shown and puts the font on the side
    // the new title's dashes choose.
    rerunPressedFont();
}

// Writes the imported files first; if that fails the questionnaire file is not written either. A
// failed save shows the path and the error on separate lines.
bool TQuizComposeForm::writeTo(const QString &path)
{
    QString error;
    if (!writeImportedFiles(path))
        return false;
    if (m_doc.saveTo(path, &error))
        return true;
    base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                      QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + error);
    return false;
}

namespace {

// Names where an unencodable text stands. The table is indexed by entry.field, so its order must
// follow that field's values; question 0 means a head line such as the title. Example: question 3,
// hint gives "Question 3, hint".
QString placeOf(const UnencodableText &entry)
{
    struct Name
    {
        const char16_t *english;
        const char16_t *german;
    };
    static constexpr Name fields[] = {
        {u"Title", u"Titel"},
        {u"Author", u"Autor"},
        {u"Font", u"Schrift"},
        {u"question", u"Frage"},
        {u"answer A", u"Antwort A"},
        {u"answer B", u"Antwort B"},
        {u"answer C", u"Antwort C"},
        {u"answer D", u"Antwort D"},
        {u"marker line", u"Markierungszeile"},
        {u"order line", u"Reihenfolgezeile"},
        {u"answer text", u"Antworttext"},
        {u"hint", u"Tipp"},
        {u"explanation", u"Erklärung"},
    };
    const Name &name = fields[int(entry.field)];
    const QString field = InterfaceTexts::byLanguage(name.english, name.german);
    return entry.question == 0 ? field
                               : InterfaceTexts::format(InterfaceTexts::byLanguage(u"Question %d, %s", u"Frage %d, %s"),
                                                        {QString::number(entry.question), field});
}

/** The characters with a space between them, a character beyond the first plane kept whole. */
QString spaced(const QString &characters)
{
    QString result;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (!result.isEmpty() && !characters.at(i).isLowSurrogate())
            result += u' ';
        result += characters.at(i);
    }
    return result;
}

} // namespace

// True when saving may go on: nothing was found, or the teacher chose to save anyway.
bool TQuizComposeForm::confirmFileCharacters()
{
    const QList<UnencodableText> found = m_doc.unencodableText();
    if (found.isEmpty())
        return true;

    // A long list would push the buttons off the screen; the first places show what is meant.
    constexpr int shown = 12;
    QStringList places;
    bool html = false;
    for (const UnencodableText &entry : found) {
        // html becomes true when any entry stands in an HTML line, which decides the choices
        // offered.
        html = html || entry.html;
        if (places.size() < shown)
            places << placeOf(entry) + QStringLiteral(": ") + spaced(entry.characters) +
                          (entry.html ? QStringLiteral(" (HTML)") : QString());
    }
    // Example: 15 places found give 12 listed and "and 3 more".
    if (found.size() > shown)
        places << InterfaceTexts::format(InterfaceTexts::byLanguage(u"and %d more", u"und %d weitere"),
                                         {QString::number(found.size() - shown)});

    QString message =
        InterfaceTexts::byLanguage(u"Some characters in this questionnaire cannot be stored in a questionnaire file. "
                                   u"Saved as they are, each of them becomes a question mark (?):",
                                   u"Einige Zeichen dieses Questionnaires kann eine Questionnaire-Datei nicht "
                                   u"aufnehmen. So gespeichert, wird jedes von ihnen zu einem Fragezeichen (?):") +
        QStringLiteral("\r\n\r\n") + places.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
    base::Prompter &prompter = base::Prompter::instance();
    // Without HTML lines there is nothing to keep, so the choice is only save or not.
    if (!html) {
        message += InterfaceTexts::byLanguage(u"Choose OK to save anyway, or Cancel to change the text first.",
                                              u"Wählen Sie OK, um trotzdem zu speichern, oder Abbrechen, um den Text "
                                              u"zuerst zu ändern.");
        return prompter.ask(base::Beep::Warning, base::BoxKind::Warning, message,
                            base::Button::Ok | base::Button::Cancel) == base::Button::Ok;
    }
    // Decides whether the message adds that the other lines lose the characters anyway.
    const bool onlyHtml = std::all_of(found.begin(), found.end(), [](const UnencodableText &e) { return e.html; });
    message += InterfaceTexts::byLanguage(u"In the lines marked HTML they can be kept as HTML character codes (such "
                                          u"as &#321; for \u0141), which show the same character",
                                          u"In den mit HTML bezeichneten Zeilen können sie als HTML-Zeichencodes "
                                          u"(wie &#321; für \u0141) bleiben, die dasselbe Zeichen zeigen") +
               (onlyHtml ? QStringLiteral(".")
                         : InterfaceTexts::byLanguage(u"; the other lines lose them either way.",
                                                      u"; die anderen Zeilen verlieren sie in jedem Fall.")) +
               QStringLiteral("\r\n\r\n") +
               InterfaceTexts::byLanguage(u"Yes: keep them as character codes\r\n"
                                          u"No: save them as question marks\r\n"
                                          u"Cancel: do not save now, so that you can change the text first",
                                          u"Ja: als Zeichencodes behalten\r\n"
                                          u"Nein: als Fragezeichen speichern\r\n"
                                          u"Abbrechen: jetzt nicht speichern, um den Text zuerst zu ändern");
    const base::Button answer = prompter.ask(base::Beep::Warning, base::BoxKind::Warning, message,
                                             base::Button::Yes | base::Button::No | base::Button::Cancel);
    // With Yes, the codes go into m_doc; the shown question is refreshed only when at least one
    // code was written.
    if (answer == base::Button::Yes && m_doc.referenceUnencodableInHtml() > 0)
        ShowQuestion(m_doc.currentQuestion()); // the fields show what the file will hold
    // Yes and No both go on with the save; Cancel stops it.
    return answer == base::Button::Yes || answer == base::Button::No;
}

// Returns whether the file was written, which AskToSaveChanges() and ToolButton31Click() rely on.
bool TQuizComposeForm::SaveButtonClick()
{
    m_doc.setCurrentQuestion(m_SpinEdit1->value());
    PadLines(m_doc.currentQuestion());
    // A derived or missing name is only a proposal: the teacher confirms it in the save dialog.
    if (m_doc.nameIsProposal())
        return FileSaveAs();
    // Stored only after the proposal test, since FileSaveAs() stores everything itself.
    storeAll();
    if (!confirmFileCharacters())
        return false;
    if (!writeTo(m_doc.fileName()))
        return false;
    SetFileName();
    // Saved, so Save is off until the next change.
    m_SaveButton->setEnabled(false);
    return true;
}

bool TQuizComposeForm::ToolButton31Click()
{
    // A questionnaire whose save did not happen, or that still has no name of its own, is not packed.
    if (!SaveButtonClick() || m_doc.isUntitled() || m_doc.nameIsProposal()) {
        // The message is shown only for a questionnaire without a name of its own; a save that
        // failed otherwise adds none here.
        if (m_doc.isUntitled() || m_doc.nameIsProposal())
            base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error, package::texts::untitled());
        return false;
    }
    return package::TZipForm::instance().lock(m_doc.fileName(), false);
}

// Returns whether the file was written; false when the characters were refused, the dialog
// cancelled, overwriting declined or writing failed.
bool TQuizComposeForm::FileSaveAs()
{
    m_doc.setCurrentQuestion(m_SpinEdit1->value());
    PadLines(m_doc.currentQuestion());
    storeAll();
    if (!confirmFileCharacters())
        return false;

    base::FileRequest request = fileRequest(text(Text::SaveAs));
    // A named questionnaire proposes its own folder and name.
    if (!m_doc.isUntitled()) {
        request.folder = m_doc.folder();
        request.fileName = m_doc.shortName();
    } else if (!m_importedName.isEmpty()) {
        // An imported bank keeps its name, with the extension of the questionnaire filter preselected.
        static const QStringList extensions = {QStringLiteral("qze"), QStringLiteral("qzd"), QStringLiteral("qzf"),
                                               QStringLiteral("qzs"), QStringLiteral("qzx")};
        // The filter index picks the extension, index 2 standing for the first: a bank named
        // "Bank" with filter index 4 gives "Bank.qzf"; indexes below 2 give qze, above 6 give qzx.
        request.fileName =
            m_importedName + u'.' + extensions.value(qBound(0, request.filterIndex - 2, int(extensions.size()) - 1));
    }
    base::Prompter &prompter = base::Prompter::instance();
    const std::optional<QString> path = prompter.saveFile(request);
    if (!path)
        return false;
    // Any answer but Yes stops the save.
    if (QFileInfo::exists(*path) && prompter.ask(base::Beep::Question, base::BoxKind::Confirmation,
                                                 text(Text::TheFile) + *path + text(Text::ExistsAlready),
                                                 base::Button::Yes | base::Button::No) != base::Button::Yes)
        return false;
    if (!writeTo(*path))
        return false;
    SetFileName();
    return true;
}

// The shown question is padded and stored before insertQuestion, and afterwards the form shows
// whatever question m_doc makes current.
void TQuizComposeForm::insertButtonClick()
{
    PadLines(m_doc.currentQuestion());
    StoreQuestion();
    m_doc.insertQuestion();
    ShowQuestion(m_doc.currentQuestion());
    refreshCount();
    m_FrageEdit->setFocus();
}

void TQuizComposeForm::deleteButtonClick()
{
    // False means nothing was deleted, so the form stays as it is.
    if (!m_doc.deleteQuestion())
        return;
    // Silent, because the shown fields still hold the deleted question and SpinEdit1Change() would
    // store them into the new current one.
    setNumberBoxSilently(m_doc.currentQuestion());
    m_SaveButton->setEnabled(true);
    refreshCount();
    ShowQuestion(m_doc.currentQuestion());
    m_FrageEdit->setFocus();
}

void TQuizComposeForm::ToolButton19Click()
{
    // Inside the main window the frame closes, which asks this window first.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

// The own font name is stored before mayClose() is asked.
void TQuizComposeForm::closeEvent(QCloseEvent *event)
{
    // The next composer starts with the font chosen here, whether or not this one closes now.
    if (!m_ownFontName.isEmpty())
        m_services.setComposerFontName(m_ownFontName);
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ----- the question clipboard -----

void TQuizComposeForm::ToolButton5Click()
{
    // The lines as the file would hold them: a field in the Greek font gives its letters back as typed.
    const QString clip = questionClipText(shownFields());
    // The clipboard takes ownership of the data once it is set.
    auto *data = new QMimeData;
    data->setText(clip);
    // The same lines, as UTF-8 under the form's own type.
    data->setData(kQuestionMime, clip.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

void TQuizComposeForm::ToolButton18Click()
{
    // The clipboard may hold no data at all.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The form's own format is preferred; plain text is used otherwise, and anything other than
    // ten lines gives nothing.
    const std::optional<QuestionFields> pasted = questionFromClipText(
        data->hasFormat(kQuestionMime) ? QString::fromUtf8(data->data(kQuestionMime)) : data->text());
    if (!pasted)
        return;
    // The fields show the lines in this window's fonts; the questionnaire takes them when the question is stored.
    showFields(*pasted);
    // A paste counts as an edit, so Save becomes available.
    fieldsEdited();
    m_FrageEdit->setFocus();
}

// ----- find across the questions -----

QLineEdit *TQuizComposeForm::searchedField(int line) const
{
    if (line == 0)
        return m_FrageEdit;
    if (line <= 4)
        return m_answerEdits[line - 1];
    return line == 5 ? m_RichtigtxtEdit : m_TipEdit;
}

QuestionFields TQuizComposeForm::searchQuestion(int q)
{
    // Navigation stores the question being left, so what was typed there is searched too.
    goToQuestion(q);
    // Read after navigation, so these are question q's fields with anything typed there.
    const QuestionFields f = shownFields();
    // The searched lines joined by line feeds.
    m_RxRichEdit1->setPlainText(searchedLines(f).join(u'\n'));
    return f;
}

void TQuizComposeForm::ToolButton32Click()
{
    // Each press of the toolbar button starts a new walk at the last question.
    m_find.start(m_doc.questionCount());
    // Made once and kept as a child of the form; the Tool flag keeps it floating over the
    // composer.
    if (!m_FindDialog1) {
        m_FindDialog1 = new QuestionFindDialog(this);
        m_FindDialog1->setWindowFlag(Qt::Tool);
        connect(m_FindDialog1, &QuestionFindDialog::findNext, this, &TQuizComposeForm::FindDialog1Find);
    }
    m_FindDialog1->show();
    m_FindDialog1->raise();
    m_FindDialog1->activateWindow();
    m_FindDialog1->FindEdit->setFocus();
    // The previous text is selected, so typing replaces it.
    m_FindDialog1->FindEdit->selectAll();
}

void TQuizComposeForm::FindDialog1Find()
{
    const QString what = m_FindDialog1->findText();
    // After the message the search begins again at the last question.
    if (!m_find.started())
        m_find.start(m_doc.questionCount());
    // next() may call searchQuestion(), which moves the composer to each question it visits.
    const std::optional<QuestionFind::Match> match = m_find.next(what, m_FindDialog1->options());
    if (!match) {
        m_RxRichEdit1->clear();
        // The dialog closes before the message, so it is not left open behind it.
        m_FindDialog1->close();
        base::Prompter::instance().inform(base::Beep::Default, base::BoxKind::Information,
                                          InterfaceTexts::format(text(Text::TextNotFound), {what}));
        return;
    }
    QLineEdit *field = searchedField(match->line);
    // A field keeps showing its selection after it loses the focus: only the current match may show one.
    for (QLineEdit *other : editFields()) {
        if (other != field)
            other->deselect();
    }
    // The selection is set after the focus moves.
    field->setFocus();
    field->setSelection(match->column, match->length);
}

// ----- spell options -----

void TQuizComposeForm::All1Click(QAction *clicked)
{
    // The three work as radio items: a click checks the one clicked, and one of them is always on.
    for (QAction *a : {m_All1, m_Questions1, m_Answers1})
        a->setChecked(a == clicked);
    // Example: a click on All1 leaves Questions1 and Answers1 off, which this keeps All1 on for.
    if (!m_Questions1->isChecked() && !m_Answers1->isChecked())
        m_All1->setChecked(true);
}

SpellParts TQuizComposeForm::spellParts() const
{
    // Example: Questions1 chosen and Hint1 off give {true, false, false}, so only the question
    // line is checked.
    return {m_All1->isChecked() || m_Questions1->isChecked(), m_All1->isChecked() || m_Answers1->isChecked(),
            m_Hint1->isChecked()};
}

// ----- spell check -----

void TQuizComposeForm::ToolButton20Click()
{
    // A run still going is left alone.
    if (m_SpellChecker1->isRunning())
        return;
    const SpellParts parts = spellParts();
    const QStringList lines = spellLines(shownFields(), parts);
    m_SpellMemo->clear();
    if (hasSpellText(lines)) {
        // The parts are kept so SpellChecker1Finished() writes back into the parts that were
        // checked, whatever the menu shows by then.
        m_checkedParts = parts;
        // Each line ends with its break, so the count of lines read back is the count handed over.
        m_SpellMemo->setPlainText(lines.join(u'\n') + u'\n');
        m_SpellChecker1->CheckControl(m_SpellMemo);
    }
    // The memo is empty again afterwards, which SpellChecker1Finished() treats as nothing to take
    // back.
    m_SpellMemo->clear();
}

void TQuizComposeForm::SpellChecker1Finished()
{
    if (m_SpellMemo->document()->isEmpty())
        return;
    // The corrected lines are put into a copy of the shown fields, so the parts not checked keep
    // what the form shows.
    QuestionFields f = shownFields();
    // A correction that added or removed a line break would put lines into the wrong fields: keep them all.
    if (!takeSpellLines(f, m_SpellMemo->toPlainText(), m_checkedParts))
        return;
    // replaceLine() leaves unchanged lines alone, so only corrected fields get an undo step and
    // mark the work as edited.
    const QStringList lines = searchedLines(f);
    for (int line = 0; line < lines.size(); ++line)
        replaceLine(searchedField(line), lines[line]);
}

// Checks every question, from the last back to the first, navigating to each so the one left is
// stored first.
void TQuizComposeForm::ToolButton29Click()
{
    if (m_SpellChecker1->isRunning())
        return;
    m_SpellRunOn = true;
    m_SpellChecker1->setShowFinishMessage(false);
    const int n = m_doc.questionCount();
    for (int i = 0; i < n; ++i) {
        // Example: with 3 questions the walk visits 3, 2 and 1, the message being allowed only for
        // 1.
        goToQuestion(n - i);
        // The completion message comes once, after the first question.
        if (n - i == 1)
            m_SpellChecker1->setShowFinishMessage(true);
        ToolButton20Click();
        if (!m_SpellRunOn)
            break;
    }
    // Single checks show their message again, also after a cancelled walk.
    m_SpellChecker1->setShowFinishMessage(true);
}

void TQuizComposeForm::ToolButton25Click()
{
    // The checker handles HTML as the button says, and the hint follows.
    m_SpellChecker1->setHtmlSupport(m_ToolButton25->isChecked());
    setHint(m_ToolButton25, InterfaceTexts::line(m_ToolButton25->isChecked() ? base::Line::HtmlRecognitionOnHint
                                                                             : base::Line::HtmlRecognitionOffHint));
}

// ----- the HTML switch -----

bool TQuizComposeForm::isHtmlField(const QLineEdit *field) const
{
    // Only the question and the four answers can hold HTML lines.
    return field == m_FrageEdit ||
           std::find(std::begin(m_answerEdits), std::end(m_answerEdits), field) != std::end(m_answerEdits);
}

void TQuizComposeForm::followHtmlField(QLineEdit *field, bool entered)
{
    // A change in a field that has no focus and is not the tracked one is ignored, so showFields()
    // filling the answers does not take the switch away from the question being edited; entered
    // forces the follow on focus-in.
    if (!entered && !field->hasFocus() && m_htmlField != field)
        return;
    m_htmlField = field;
    // The HTML state is judged on the line itself, after the Greek display is turned back.
    const bool html = questionnaire::isHtmlLine(fieldLine(field));
    m_ToolButton26->setEnabled(true);
    m_ToolButton26->setChecked(html);
    setHint(m_ToolButton26, htmlSwitchHint(html));
}

void TQuizComposeForm::leaveHtmlField()
{
    m_htmlField = nullptr;
    m_ToolButton26->setChecked(false);
    m_ToolButton26->setEnabled(false);
    setHint(m_ToolButton26, htmlSwitchHint(false));
}

void TQuizComposeForm::ToolButton26Click()
{
    // The field tracked last, which stays while a popup has the focus.
    QLineEdit *field = m_htmlField;
    if (!field)
        return;
    // Nothing comes back when the line needs no change; a caret of -1 leaves the cursor where
    // replaceLine() put it.
    if (const std::optional<SwitchedHtml> switched = switchedHtml(fieldLine(field), m_ToolButton26->isChecked())) {
        replaceLine(field, switched->text);
        if (switched->caret >= 0)
            field->setCursorPosition(switched->caret);
    }
    field->setFocus();
}

// ----- zoom and undo -----

QList<QLineEdit *> TQuizComposeForm::editFields() const
{
    // The ten fields in form order; focus, find and undo look only at these.
    return {m_TitelEdit,      m_AutorEdit,      m_FrageEdit,      m_answerEdits[0], m_answerEdits[1],
            m_answerEdits[2], m_answerEdits[3], m_RichtigtxtEdit, m_TipEdit,        m_ErklaerungEdit};
}

QLineEdit *TQuizComposeForm::focusedEditField() const
{
    auto *field = qobject_cast<QLineEdit *>(focusWidget());
    // hasFocus is needed too, since focusWidget keeps the last focused child while the window is
    // inactive.
    return field && field->hasFocus() && editFields().contains(field) ? field : nullptr;
}

void TQuizComposeForm::followUndo(QLineEdit *field)
{
    // Off when no field is being edited.
    m_ToolButton21->setEnabled(field && field->isUndoAvailable());
}

void TQuizComposeForm::replaceLine(QLineEdit *field, const QString &line)
{
    // The line is compared in shown form, so an equal text makes no undo step and marks no change.
    const QString shown = m_symbolFields.contains(field) ? symbolfont::display(line) : line;
    if (shown == field->text())
        return;
    // Typed over the whole text, so undo brings the text before back.
    field->selectAll();
    field->insert(shown);
    // The title is left out because TitelEditChange() enables Save on every change itself.
    if (field != m_TitelEdit)
        fieldsEdited();
}

void TQuizComposeForm::ZoomToolButtonClick()
{
    QLineEdit *field = focusedEditField();
    if (!field)
        return;
    // Only a Greek field passes a converter, so zoom can turn its shown text into a line; other
    // fields pass an empty function.
    std::function<QString(const QString &)> stored;
    if (m_symbolFields.contains(field))
        stored = [](const QString &shown) { return symbolfont::line(shown); };
    TZoomForm::instance().setSpellLanguage(m_SpellLanguageComboBox1->currentText(),
                                           spelling::SpellerTypeName(int(m_SpellChecker1->spellerType())));
    const std::optional<QString> line =
        TZoomForm::instance().zoom(field->text(), field->font().family(), m_ToolButton26->isChecked(), stored);
    if (line)
        replaceLine(field, m_symbolFields.contains(field) ? symbolfont::line(*line) : *line);
    field->setFocus();
}

void TQuizComposeForm::ToolButton21Click()
{
    QLineEdit *field = focusedEditField();
    if (!field)
        return;
    field->undo();
    // Undo is a change like typing, except in the title, which marks itself.
    if (field != m_TitelEdit)
        fieldsEdited();
    // The button goes off once the field has nothing more to undo.
    followUndo(field);
}

// ----- fonts and the title rule -----

void TQuizComposeForm::TitelEditChange()
{
    // Loading a file or a new questionnaire sets the title without counting as a change.
    if (m_loading)
        return;
    ApplyTitleFontRule();
    m_SaveButton->setEnabled(true);
}

// Keeps size and style but puts the normal family back, and undoes the right-to-left layout of the
// Hebrew font.
void TQuizComposeForm::resetFieldFont(QLineEdit *field)
{
    QFont f = field->font();
    f.setFamily(questionnaire::kNormalFont);
    field->setFont(f);
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The line as a file holds it: a Greek field gives back its bytes' characters, typing α or a both
// giving "a".
QString TQuizComposeForm::fieldLine(const QLineEdit *field) const
{
    return m_symbolFields.contains(field) ? symbolfont::line(field->text()) : field->text();
}

void TQuizComposeForm::showLine(QLineEdit *field, const QString &line)
{
    // The inverse of fieldLine() for the same field.
    field->setText(m_symbolFields.contains(field) ? symbolfont::display(line) : line);
}

void TQuizComposeForm::followSymbolFont(QLineEdit *field)
{
    // Typed letters turn into what the Greek font draws for them, as they would with the font itself.
    if (!m_symbolFields.contains(field))
        return;
    // Example: "a" typed into a Greek field becomes line "a", and its display α replaces the text.
    const QString shown = symbolfont::display(symbolfont::line(field->text()));
    if (shown == field->text())
        return;
    const int cursor = field->cursorPosition();
    field->setText(shown);
    // setText puts the cursor at the end, so the cursor is put back where the typing left it.
    field->setCursorPosition(cursor);
}

void TQuizComposeForm::applyFont(FontKind kind)
{
    // The lines are taken before the fields change font, and shown again in the new one.
    QLineEdit *const fields[5] = {m_FrageEdit, m_answerEdits[0], m_answerEdits[1], m_answerEdits[2], m_answerEdits[3]};
    // The lines are read while m_symbolFields still describes the old font; cleared first, Greek
    // letters would be read as the text itself.
    QString lines[5];
    for (int i = 0; i < 5; ++i)
        lines[i] = fieldLine(fields[i]);
    m_symbolFields.clear();
    // The font line before the change, to see whether it changed.
    const QString fontLine = m_doc.fontLine();
    applyFontToFields(kind);
    for (int i = 0; i < 5; ++i)
        showLine(fields[i], lines[i]);
    // Another font is a change of the questionnaire like any other (the composition marks it).
    if (m_doc.fontLine() != fontLine)
        m_SaveButton->setEnabled(true);
}

// Resets all five fields, then puts the chosen family on the side the title's dashes choose and
// writes the family into the font line; Normal stops after writing the normal font line.
void TQuizComposeForm::applyFontToFields(FontKind kind)
{
    resetFieldFont(m_FrageEdit);
    for (QLineEdit *e : m_answerEdits)
        resetFieldFont(e);
    QString family;
    switch (kind) {
    case FontKind::Normal:
        m_doc.setFontLine(questionnaire::kNormalFont);
        return;
    case FontKind::Greek:
        family = kGreekFont;
        break;
    case FontKind::Hebrew:
        family = kHebrewFont;
        break;
    case FontKind::Own:
        family = m_ownFontName;
        break;
    }
    // The title decides the side: a leading dash (an interchanged questionnaire) puts the script on
    // the answers, a dash second on both.
    const bool toAnswers = m_dashes.first || m_dashes.second;
    const bool toQuestion = !m_dashes.first || m_dashes.second;
    auto apply = [&](QLineEdit *field) {
        // The Greek letters are drawn in a font of this machine that has them; line 3 keeps the name.
        const bool greek = family == kGreekFont;
        // A Greek field joins m_symbolFields, so fieldLine() and showLine() convert its text.
        field->setFont(base::displayFont(field->font(), family, greek));
        if (greek)
            m_symbolFields.insert(field);
        if (kind == FontKind::Hebrew) {
            // Read from right to left, but the field keeps its left alignment.
            field->setLayoutDirection(Qt::RightToLeft);
            field->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        }
    };
    if (toAnswers)
        for (QLineEdit *e : m_answerEdits)
            apply(e);
    if (toQuestion)
        apply(m_FrageEdit);
    // For the own font the line holds m_ownFontName, the name FontComboBoxChange() last took.
    m_doc.setFontLine(family);
}

// Each font button's handler applies its font; the form also calls them directly after setChecked,
// which does not trigger them.
void TQuizComposeForm::ToolButton10Click()
{
    applyFont(FontKind::Normal);
}

void TQuizComposeForm::ToolButton11Click()
{
    applyFont(FontKind::Greek);
}

void TQuizComposeForm::ToolButton12Click()
{
    applyFont(FontKind::Hebrew);
}

void TQuizComposeForm::ToolButton14Click()
{
    applyFont(FontKind::Own);
}

// Checked in this order; with none of the three checked the font is Normal.
TQuizComposeForm::FontKind TQuizComposeForm::pressedFont() const
{
    if (m_ToolButton11->isChecked())
        return FontKind::Greek;
    if (m_ToolButton12->isChecked())
        return FontKind::Hebrew;
    if (m_ToolButton14->isChecked())
        return FontKind::Own;
    return FontKind::Normal;
}

// Applies the pressed font again, for a change of the title's dashes or after an interchange.
void TQuizComposeForm::rerunPressedFont()
{
    applyFont(pressedFont());
}

// Only a change of the title's dash pattern moves the font: typing a leading dash moves it from
// the question to the answers, while other typing does nothing here.
void TQuizComposeForm::ApplyTitleFontRule()
{
    const TitleDashes now = TitleDashes::of(m_TitelEdit->text());
    if (now == m_dashes)
        return;
    m_dashes = now;
    rerunPressedFont();
}

void TQuizComposeForm::FontComboBoxChange()
{
    // The family is remembered in any case, but applied at once only while the own-font button is
    // pressed.
    m_ownFontName = m_FontComboBox->currentFont().family();
    if (m_ToolButton14->isChecked())
        ToolButton14Click();
}

} // namespace examora::composer
