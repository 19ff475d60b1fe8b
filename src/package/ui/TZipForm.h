#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QIcon>

#include "base/core/MainServices.h"
#include "package/core/PackageWriter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace examora::package {

/**
 * The package dialog: which settings travel with a locked questionnaire and their values, the
 * password, and whether the documents go along. One dialog for the program, hidden and shown again,
 * so the include boxes, the password and the documents box keep what the teacher chose; the switches
 * start from the main window's options each time it opens. `BitBtn1` writes the package.
 */
class TZipForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 581;
    static constexpr int DesignHeight = 141;

    explicit TZipForm(QWidget *parent = nullptr);

    /** The program's one package dialog, made at its first use and kept until the program ends. */
    static TZipForm &instance();
    /** Where the first seven buttons take their pictures (the main window's option pictures). */
    using PictureSource = std::function<QIcon(SettingKey key, bool on)>;
    static void setPictureSource(PictureSource source);

    /**
     * Locks a saved questionnaire: refused (said) while it is untitled; otherwise the switches take
     * `current`, the dialog runs modally through the prompter, and the result says whether a package
     * was written.
     */
    bool lock(const QString &questionnairePath, bool untitled);

    /** The switch buttons 1 to 10 and the include boxes 1 to 11 (8 is the documents box). */
    QToolButton *SpeedButton(int n) const { return m_speed.at(n - 1); }
    QCheckBox *CheckBox(int n) const { return m_check.at(n - 1); }
    QSpinBox *RxSpinEdit1() const { return m_RxSpinEdit1; }
    QLabel *Label1() const { return m_Label1; }
    QLineEdit *Edit1() const { return m_Edit1; }
    QCheckBox *CheckBox8() const { return m_check.at(7); }
    QToolButton *BitBtn1() const { return m_BitBtn1; }

    /** The questionnaire to pack, set before the dialog is shown. */
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    /** What the boxes say now. */
    PackageOptions options() const;
    /** The outcome of the last `BitBtn1` press. */
    const WriteResult &lastResult() const { return m_lastResult; }

    /** `BitBtn1`: writes the package and closes the dialog; a failure is said and the dialog stays. */
    void WritePackage();
    void retranslate();

private:
    void updatePictures();
    void updateSpinColour();

    std::array<QToolButton *, SwitchCount> m_speed{};
    std::array<QCheckBox *, 11> m_check{};
    QSpinBox *m_RxSpinEdit1 = nullptr;
    QLabel *m_Label1 = nullptr;
    QLineEdit *m_Edit1 = nullptr;
    QToolButton *m_BitBtn1 = nullptr;
    QString m_fileName;
    bool m_untitled = false;
    WriteResult m_lastResult;
};

} // namespace examora::package
