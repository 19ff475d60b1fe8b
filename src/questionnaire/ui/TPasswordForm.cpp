#include "TPasswordForm.h"

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "questionnaire/core/TeacherPassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace examora::questionnaire {

namespace {

constexpr int TextNotTwiceTheSame = 54;
constexpr int TextAuthorisationDenied = 55;
const QString ForgotHint = QStringLiteral("If you forgot your password, press F1");

} // namespace

TPasswordForm::TPasswordForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PasswordForm"));
    setWindowTitle(QString());
    setFixedWidth(260);

    m_Label1 = new QLabel(QStringLiteral("Insert password please!"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(16, 12, 228, 20);
    m_Edit1 = new QLineEdit(this);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setEchoMode(QLineEdit::Password);
    m_Edit1->setGeometry(16, 40, 228, 24);
    m_Label2 = new QLabel(QStringLiteral("Repeat password!"), this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setGeometry(16, 76, 228, 20);
    m_Edit2 = new QLineEdit(this);
    m_Edit2->setObjectName(QStringLiteral("Edit2"));
    m_Edit2->setEchoMode(QLineEdit::Password);
    m_Edit2->setGeometry(16, 104, 228, 24);
    m_OK = new QPushButton(QStringLiteral("&OK"), this);
    m_OK->setObjectName(QStringLiteral("OK"));
    m_OK->setDefault(true);
    m_OK->setAutoDefault(true);
    connect(m_OK, &QPushButton::clicked, this, &QDialog::accept);
}

bool TPasswordForm::CheckPassword(QString &stored)
{
    m_Edit1->clear();
    m_Edit2->clear();
    const bool defineMode = stored.isEmpty();
    m_Edit2->setVisible(defineMode);
    m_Label2->setVisible(defineMode);
    const int height = defineMode ? DefineHeight : CheckHeight;
    setFixedHeight(height);
    m_OK->move(90, height - 44);
    const QString hint = defineMode ? QString() : ForgotHint;
    setToolTip(hint);
    setStatusTip(hint);
    m_Edit1->setFocus();

    // Closing without OK is not offered; a dialog answered without OK counts as a refusal.
    if (base::Prompter::instance().execDialog(this) != QDialog::Accepted)
        return false;

    const QString entry = m_Edit1->text();
    if (defineMode) {
        if (entry != m_Edit2->text()) {
            base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                              base::InterfaceTexts::text(TextNotTwiceTheSame));
            return false;
        }
        // Two empty entries let the command through without defining a password.
        stored = TeacherPassword::define(entry);
        return true;
    }
    const TeacherPassword::Check check = TeacherPassword::verify(stored, entry);
    if (!check.ok) {
        base::Prompter::instance().inform(base::Beep::Error, base::BoxKind::Error,
                                          base::InterfaceTexts::text(TextAuthorisationDenied));
        return false;
    }
    stored = check.upgradedStored;
    return true;
}

} // namespace examora::questionnaire
