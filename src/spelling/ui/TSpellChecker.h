#pragma once

#include <memory>
#include <stdexcept>

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include "spelling/core/SpellerFactory.h"
#include "spelling/ui/TSpellerDialog2.h"

class QWidget;

namespace examora::spelling {

class SpellTextControl;

/** A control the checker cannot check. */
class ESpellError : public std::runtime_error
{
public:
    explicit ESpellError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

/**
 * Checks the text of an edit control piece by piece (a piece ends at a line break, and with HTML
 * recognition at a tag) and shows every finding in its dialog; the dialog's buttons drive the rest of
 * the check. Spellers are made on first use, one per language and engine, and live with the checker.
 */
class TSpellChecker : public QObject
{
    Q_OBJECT

public:
    explicit TSpellChecker(QObject *parent = nullptr);
    ~TSpellChecker() override;

    /**
     * Checks the control's selection, or from the caret (a plain memo: from its beginning) to the end.
     * Nothing happens while the checker is disabled or the text is empty. Throws ESpellError for a
     * widget that is not an edit control.
     */
    void CheckControl(QWidget *control);

    quint16 Language() const { return m_language; }
    void setLanguage(quint16 language) { m_language = language; }
    SpellerType spellerType() const { return m_spellerType; }
    void setSpellerType(SpellerType type) { m_spellerType = type; }
    LangOption langOption() const { return m_langOption; }
    void setLangOption(LangOption option) { m_langOption = option; }
    /** The language list's entry in force: for an ispell language without identifier its name chooses it. */
    void setLanguageEntry(const SpellLanguageEntry &entry);
    QString languageName() const { return m_languageName; }

    SpellOptions options() const { return m_factory.options(); }
    void setOptions(SpellOptions options);
    /** Where the engines and dictionaries are; drops the spellers made so far. */
    void setEngineSettings(const SpellEngineSettings &settings);
    const SpellerFactory &factory() const { return m_factory; }
    /** The user dictionary of the dictionary engine; empty keeps the program's own. */
    void setCustomDict(const QString &path);

    /** The caption format ("%s" = the language name); unset reads the catalogue's text when shown. */
    QString caption() const;
    void setCaption(const QString &caption) { m_caption = caption; }
    /** The text shown when a check ends; unset reads the catalogue's text when shown. */
    QString finishMessage() const;
    void setFinishMessage(const QString &message) { m_finishMessage = message; }
    bool showFinishMessage() const { return m_showFinishMessage; }
    void setShowFinishMessage(bool show) { m_showFinishMessage = show; }
    bool modalDialog() const { return m_modalDialog; }
    void setModalDialog(bool modal) { m_modalDialog = modal; }
    bool htmlSupport() const { return m_htmlSupport; }
    void setHtmlSupport(bool on) { m_htmlSupport = on; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor misspellColor() const { return m_misspellColor; }
    void setMisspellColor(const QColor &color) { m_misspellColor = color; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    /** True from the start of a check until it finishes. */
    bool isRunning() const { return m_running; }
    /** The dialog, made on the first check; null before. */
    TSpellerDialog2 *dialog() const { return m_dialog; }
    /** The code of the finding shown. */
    SpellReturnCode lastCode() const { return m_code; }
    QString errorText() const { return m_errorText; }

    // The dialog's actions.
    void Change();
    void ChangeAll();
    void Skip();
    void SkipAll();
    void Add();
    void Delete();
    void Cancel();
    void Start();

signals:
    /** The text at [position, position + length) became newText. */
    void changeText(int position, int length, const QString &newText);
    /** A check ended, also after Cancel. */
    void finished();
    void cancelled();

private:
    void ensureDialog(QWidget *control);
    void prepare();
    bool nextPiece(int &start, int &end);
    /** Runs until the next finding to show, or to the end. */
    void runLoop();
    void present();
    void replaceError(const QString &newText);
    void finish();
    /** Continues the check after an action; a modal dialog's first finding runs its loop here. */
    void continueCheck();
    void lostFocus();

    SpellerFactory m_factory;
    std::unique_ptr<SpellerCache> m_cache;
    QString m_customDict;
    quint16 m_language = 1031;
    SpellerType m_spellerType = SpellerType::sptMSOffice;
    LangOption m_langOption = LangOption::loLocalized;
    QString m_languageName;
    QString m_caption;
    QString m_finishMessage;
    bool m_showFinishMessage = true;
    bool m_modalDialog = false;
    bool m_htmlSupport = false;
    QFont m_font;
    QColor m_misspellColor = Qt::red;

    bool m_enabled = true;
    QPointer<TSpellerDialog2> m_dialog;
    std::unique_ptr<SpellTextControl> m_control;
    QPointer<QWidget> m_controlWindow;
    QString m_controlName;
    int m_rangeEnd = 0;
    int m_position = 0;
    int m_errorLength = 0;
    QString m_errorText;
    TAbstractSpeller *m_speller = nullptr;
    SpellReturnCode m_code = SpellReturnCode::srNoErrors;
    bool m_cancelled = false;
    bool m_atLineStart = true;
    bool m_running = false;
    bool m_inModal = false;
};

} // namespace examora::spelling
