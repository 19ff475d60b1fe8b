#include "TPasswordForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "base/ui/Hints.h"
#include "base/ui/WidgetPrompter.h"
#include "questionnaire/core/TeacherPassword.h"

namespace examora::questionnaire {

namespace {

constexpr int Width = 300;
constexpr int Margin = 16;
constexpr int LineHeight = 20;
constexpr int EditHeight = 26;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 30;
constexpr int ButtonGap = 16;    ///< between the last field and the buttons
constexpr int BottomMargin = 14; ///< below the buttons

QLabel *label(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // A longer language's caption takes a second line rather than being cut off.
    l->setWordWrap(true);
    return l;
}

QLineEdit *passwordEdit(const char *name, QLabel *caption, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    // A masked field says nothing to a screen reader by itself: it is announced by its caption,
    // whichever language that caption is in.
    caption->setBuddy(edit);
    return edit;
}

} // namespace

TPasswordForm::TPasswordForm(QWidget *parent) : QDialog(parent, base::WidgetPrompter::dialogFlags())
{
    setObjectName(QStringLiteral("PasswordForm"));
    // The help page of teacher mode, where F1 leads a teacher who forgot the password.
    setProperty("helpTopic", 10);
    setWindowTitle(QString());
    setFixedWidth(Width);

    m_DefineLabel = label("DefineLabel", this);
    QFont bold = m_DefineLabel->font();
    bold.setBold(true);
    m_DefineLabel->setFont(bold);
    m_Label1 = label("Label1", this);
    m_Edit1 = passwordEdit("Edit1", m_Label1, this);
    m_Label2 = label("Label2", this);
    m_Edit2 = passwordEdit("Edit2", m_Label2, this);

    m_OK = new QPushButton(QStringLiteral("&OK"), this);
    m_OK->setObjectName(QStringLiteral("OK"));
    m_OK->setDefault(true);
    m_OK->setAutoDefault(true);
    connect(m_OK, &QPushButton::clicked, this, &TPasswordForm::OKClick);
    m_CancelBtn = new QPushButton(this);
    m_CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_CancelBtn->setAutoDefault(false);
    connect(m_CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    retranslate();
    connect(base::InterfaceTexts::notifier(), &base::TextsNotifier::applied, this, &TPasswordForm::retranslate);
}

void TPasswordForm::retranslate()
{
    using base::InterfaceTexts;
    m_DefineLabel->setText(
        InterfaceTexts::byLanguage(u"Define a new teacher password", u"Neues Lehrerpasswort festlegen"));
    m_Label1->setText(InterfaceTexts::line(base::Line::PasswordLabel1Caption));
    m_Label2->setText(InterfaceTexts::line(base::Line::PasswordLabel2Caption));
    m_CancelBtn->setText(InterfaceTexts::text(base::Text::Cancel));
    applyHint();
    // The window is created once and reused: open in another language, it follows at once.
    if (isVisible())
        layoutFor(m_defineMode);
}

void TPasswordForm::applyHint()
{
    // Defining a password has nothing to forget yet.
    base::setHint(this, m_defineMode ? QString() : base::InterfaceTexts::line(base::Line::PasswordWindowHint));
    // The hint has only a long part, for a status line that a dialog lacks: the tooltip shows it.
    if (toolTip().isEmpty())
        setToolTip(statusTip());
}

void TPasswordForm::layoutFor(bool defineMode)
{
    const int inner = Width - 2 * Margin;
    // A caption of a longer language wraps: the fields below it move down by its extra lines.
    const auto captionHeight = [inner](QLabel *l) { return qMax(LineHeight, l->heightForWidth(inner)); };
    int y = 12;
    m_DefineLabel->setVisible(defineMode);
    if (defineMode) {
        m_DefineLabel->setGeometry(Margin, y, inner, captionHeight(m_DefineLabel));
        y += m_DefineLabel->height() + 8;
    }
    m_Label1->setGeometry(Margin, y, inner, captionHeight(m_Label1));
    y += m_Label1->height() + 2;
    m_Edit1->setGeometry(Margin, y, inner, EditHeight);
    y += EditHeight + 8;
    m_Edit2->setVisible(defineMode);
    m_Label2->setVisible(defineMode);
    QLineEdit *last = m_Edit1;
    if (defineMode) {
        m_Label2->setGeometry(Margin, y, inner, captionHeight(m_Label2));
        y += m_Label2->height() + 2;
        m_Edit2->setGeometry(Margin, y, inner, EditHeight);
        last = m_Edit2;
    }
    // The buttons follow the last field of the mode: check mode has no empty band where the
    // second field would be. Each is as wide as its caption needs, never narrower than the design.
    const int buttonTop = last->geometry().bottom() + 1 + ButtonGap;
    const int cancelWidth = qMax(ButtonWidth, m_CancelBtn->sizeHint().width());
    const int okWidth = qMax(ButtonWidth, m_OK->sizeHint().width());
    m_CancelBtn->setGeometry(Width - Margin - cancelWidth, buttonTop, cancelWidth, ButtonHeight);
    m_OK->setGeometry(m_CancelBtn->x() - 8 - okWidth, buttonTop, okWidth, ButtonHeight);
    setFixedHeight(buttonTop + ButtonHeight + BottomMargin);

    // Centred on the screen in both modes, also when the window shown before in the other mode was
    // left where it was (which would put a shorter window off centre).
    const QWidget *active = QApplication::activeWindow();
    if (const QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(Width / 2, height() / 2));
}

void TPasswordForm::OKClick()
{
    if (m_defineMode && m_Edit1->text() != m_Edit2->text()) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          base::InterfaceTexts::text(base::Text::NotTwiceTheSame));
        // Another try without opening the window again; a typing slip is the usual cause.
        m_Edit1->clear();
        m_Edit2->clear();
        m_Edit1->setFocus();
        return;
    }
    accept();
}

bool TPasswordForm::CheckPassword(QString &stored)
{
    m_Edit1->clear();
    m_Edit2->clear();
    m_defineMode = stored.isEmpty();
    layoutFor(m_defineMode);
    applyHint();
    m_Edit1->setFocus();

    // Cancel, Escape or a dialog closed otherwise refuses without a word: the teacher chose so.
    if (base::Prompter::instance().execDialog(this) != QDialog::Accepted)
        return false;

    const QString entry = m_Edit1->text();
    if (m_defineMode) {
        if (entry != m_Edit2->text()) {
            base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                              base::InterfaceTexts::text(base::Text::NotTwiceTheSame));
            return false;
        }
        // Two empty entries let the command through without defining a password.
        stored = TeacherPassword::define(entry);
        return true;
    }
    const TeacherPassword::Check check = TeacherPassword::verify(stored, entry);
    if (!check.ok) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          base::InterfaceTexts::text(base::Text::AuthorisationDenied));
        return false;
    }
    stored = check.upgradedStored;
    return true;
}

} // namespace examora::questionnaire
