#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

#include "spelling/core/SpellTypes.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace examora::spelling {

/**
 * The spell-check dialog: the kind of finding, the line it lies in (only the flagged word can be
 * edited), the suggestions and the buttons. It knows which buttons a finding allows; what a button
 * does is the checker's business, told through the signals. Object names are the control names.
 */
class TSpellerDialog2 : public QDialog
{
    Q_OBJECT

public:
    explicit TSpellerDialog2(QWidget *parent = nullptr);

    /**
     * Shows a finding: `line` is the paragraph holding it, the flagged text lies at [offset, offset +
     * length) within it. The first variant is selected.
     */
    void presentFinding(SpellReturnCode code, const QString &line, int offset, int length, const QStringList &variants);
    /** The word as the user edited it; empty while it is not edited. */
    QString editedWord() const;
    bool isEdited() const { return m_edited; }
    /** The selected variant; empty when there is none. */
    QString selectedVariant() const;
    /** The dialog without its document (a modeless dialog whose window lost the focus): only Cancel and Start. */
    void enterInactive();
    bool isInactive() const { return m_inactive; }

    void setMisspellColor(const QColor &color) { m_misspellColor = color; }
    void setTextFont(const QFont &font);
    /** Takes every caption again from the texts in force. */
    void retranslate();

    QLabel *InfoMsg{};
    QTextEdit *Misspelling{};
    QLabel *Label2{};
    QListWidget *Variants{};
    QPushButton *ChangeButton{}, *ChangeAllButton{}, *SkipButton{}, *SkipAllButton{}, *AddButton{}, *CancelButton{},
        *CancelEdit{}, *DelButton{}, *StartButton{};

signals:
    void changeRequested();
    void changeAllRequested();
    void skipRequested();
    void skipAllRequested();
    void addRequested();
    void deleteRequested();
    void cancelRequested();
    void startRequested();
    /** The dialog is no longer the active window (the user went back to the document). */
    void focusLeft();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void fillLine();
    void misspellingEdited();
    void undoEdit();
    /** Enables the buttons a finding of the current code allows; `edited`: after Undo Edit. */
    void setButtonsForCode(bool afterUndo);

    SpellReturnCode m_code = SpellReturnCode::srNoErrors;
    QString m_line;
    int m_offset = 0;
    int m_length = 0;
    QString m_shownText;
    bool m_filling = false;
    bool m_edited = false;
    bool m_inactive = false;
    bool m_hasVariants = false;
    QColor m_misspellColor = Qt::red;
};

} // namespace examora::spelling
