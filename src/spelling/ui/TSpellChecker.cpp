/*
 * Runs the interactive check of one edit control at a time. CheckControl wraps the widget, prepare
 * fixes the range, and runLoop cuts it into pieces with nextPiece and asks the speller until a
 * finding must be shown; present then fills the dialog and the loop stops. The dialog's signals
 * call the action slots, which edit the text or tell the speller and then resume the loop through
 * continueCheck. m_position plus m_errorLength marks where the next piece is sought, and each
 * replacement shifts m_rangeEnd by the change in length.
 */
#include "TSpellChecker.h"

#include <QWidget>

#include "SpellTextControl.h"
#include "TSpellerDialog2.h"
#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"
#include "spelling/core/HtmlTags.h"

namespace examora::spelling {

using base::InterfaceTexts;
using Code = SpellReturnCode;

namespace {

// Besides CR and LF, the Unicode paragraph and line separators count, so a piece never spans them.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

bool isWordCharacter(QChar c)
{
    // Apostrophe and hyphen count, so a caret inside "don't" goes back to its "d".
    return c.isLetterOrNumber() || c == u'\'' || c == u'-';
}

} // namespace

TSpellChecker::TSpellChecker(QObject *parent) : QObject(parent), m_cache(std::make_unique<SpellerCache>(m_factory))
{
    m_font.setPixelSize(13);
}

TSpellChecker::~TSpellChecker() = default;

void TSpellChecker::setLanguageEntry(const SpellLanguageEntry &entry)
{
    m_language = entry.language;
    m_spellerType = entry.engine;
    m_languageName = entry.name;
}

void TSpellChecker::setOptions(SpellOptions options)
{
    SpellEngineSettings settings = m_factory.settings();
    // m_speller came from the old cache, so it is cleared before the cache goes. The new factory
    // keeps the current engine settings with the new options.
    m_speller = nullptr;
    m_cache.reset();
    m_factory = SpellerFactory(settings, options);
    m_cache = std::make_unique<SpellerCache>(m_factory);
}

void TSpellChecker::setEngineSettings(const SpellEngineSettings &settings)
{
    const SpellOptions options = m_factory.options();
    m_speller = nullptr;
    m_cache.reset();
    m_factory = SpellerFactory(settings, options);
    if (!m_customDict.isEmpty()) {
        SpellEngineSettings withDict = settings;
        withDict.userDictionary = m_customDict;
        m_factory = SpellerFactory(withDict, options);
    }
    m_cache = std::make_unique<SpellerCache>(m_factory);
}

void TSpellChecker::setCustomDict(const QString &path)
{
    m_customDict = path;
    setEngineSettings(m_factory.settings());
}

QString TSpellChecker::caption() const
{
    // Only a null caption falls back to the catalogue; a caption set to an empty string stays
    // empty, and the same holds for the finish message.
    return m_caption.isNull() ? InterfaceTexts::text(base::Text::LanguageName) : m_caption;
}

QString TSpellChecker::finishMessage() const
{
    return m_finishMessage.isNull() ? InterfaceTexts::text(base::Text::SpellCheckCompleted) : m_finishMessage;
}

void TSpellChecker::setFont(const QFont &font)
{
    m_font = font;
    if (m_dialog)
        m_dialog->setTextFont(font);
}

void TSpellChecker::CheckControl(QWidget *control)
{
    if (!m_enabled || !control)
        return;
    std::unique_ptr<SpellTextControl> checked = SpellTextControl::forWidget(control);
    if (!checked)
        throw ESpellError(
            InterfaceTexts::format(InterfaceTexts::byLanguage(u"You can't spell check %s.",
                                                              u"%s kann nicht auf Rechtschreibung geprüft werden."),
                                   {control->objectName()}));
    if (checked->text().isEmpty())
        return;
    ensureDialog(control);
    m_control = std::move(checked);
    m_controlWindow = control->window();
    m_controlName = control->objectName();
    m_cancelled = false;
    m_speller = nullptr;
    m_code = Code::srNoErrors;
    // m_running is set before runLoop, which loops only while it holds.
    m_running = true;
    prepare();
    runLoop();
}

void TSpellChecker::ensureDialog(QWidget *control)
{
    if (m_dialog)
        return;
    auto *owner = qobject_cast<QWidget *>(parent());
    m_dialog = new TSpellerDialog2(owner ? owner->window() : control->window());
    m_dialog->setTextFont(m_font);
    connect(m_dialog, &TSpellerDialog2::changeRequested, this, &TSpellChecker::Change);
    connect(m_dialog, &TSpellerDialog2::changeAllRequested, this, &TSpellChecker::ChangeAll);
    connect(m_dialog, &TSpellerDialog2::skipRequested, this, &TSpellChecker::Skip);
    connect(m_dialog, &TSpellerDialog2::skipAllRequested, this, &TSpellChecker::SkipAll);
    connect(m_dialog, &TSpellerDialog2::addRequested, this, &TSpellChecker::Add);
    connect(m_dialog, &TSpellerDialog2::deleteRequested, this, &TSpellChecker::Delete);
    connect(m_dialog, &TSpellerDialog2::cancelRequested, this, &TSpellChecker::Cancel);
    connect(m_dialog, &TSpellerDialog2::startRequested, this, &TSpellChecker::Start);
    connect(m_dialog, &TSpellerDialog2::focusLeft, this, &TSpellChecker::lostFocus);
}

void TSpellChecker::prepare()
{
    const QString text = m_control->text();
    int start = m_control->selectionStart();
    int end = m_control->selectionEnd();
    // Example: the text "one two" with the caret at 5 and no selection gives an end of 7. With
    // word breaks, start walks back over "t" to 4 and stops at the blank, so "two" is checked
    // whole.
    if (start == end)
        end = int(text.size());
    if (!m_control->hasWordBreaks()) {
        start = 0;
    } else {
        while (start > 0 && isWordCharacter(text.at(start - 1)))
            --start;
    }
    if (m_htmlSupport) {
        // A check that starts inside a tag starts after it.
        qsizetype from = 0;
        // Walks the tags before start. When start falls inside a tag, the check starts at the
        // tag's end, but never past the range end; a tag that ends at or before start continues
        // the search there.
        while (from <= start) {
            const qsizetype open = text.indexOf(u'<', from);
            if (open < 0 || open >= start)
                break;
            const qsizetype close = html::tagEnd(text, open);
            if (start < close) {
                start = int(qMin<qsizetype>(close, end));
                break;
            }
            from = close;
        }
    }
    m_rangeEnd = end;
    m_position = start;
    m_errorLength = 0;
    // A range that starts at the text's beginning or after a line break starts a sentence.
    m_atLineStart = start == 0 || isLineBreak(text.at(start - 1));
}

bool TSpellChecker::nextPiece(int &start, int &end)
{
    const QString text = m_control->text();
    const int last = qMin(m_rangeEnd, int(text.size()));
    // The search starts after the finding shown; actions that set m_errorLength to zero make it
    // start at the finding again.
    int p = m_position + m_errorLength;
    while (p < last) {
        const QChar c = text.at(p);
        if (c == u'<' && m_htmlSupport) {
            p = int(html::tagEnd(text, p));
        } else if (isLineBreak(c) || c == u'\v') {
            ++p;
        } else {
            break;
        }
    }
    if (p >= last)
        return false;
    // A plain memo always ends a piece at "<", so a tag never joins the word before it.
    const bool lessEnds = m_htmlSupport || !m_control->hasWordBreaks();
    // The piece's first character is always taken, so a '<' that starts a piece in a plain memo
    // without HTML recognition does not end it at once.
    int e = p + 1;
    while (e < last && !isLineBreak(text.at(e)) && !(lessEnds && text.at(e) == u'<'))
        ++e;
    start = p;
    end = e;
    m_atLineStart = p == 0 || isLineBreak(text.at(p - 1));
    return true;
}

void TSpellChecker::runLoop()
{
    // Chosen before the first piece, so that a check with nothing to check (the caret at the end)
    // still ends with the finish message and the user sees that it ran.
    if (!m_speller)
        m_speller = &m_cache->speller(m_language, m_spellerType, m_language == 0 ? m_languageName : QString());
    while (m_running && m_control && m_control->alive()) {
        int start = 0;
        int end = 0;
        if (!nextPiece(start, end)) {
            finish();
            return;
        }
        // The speller is asked for again for every piece, so a language or engine set while the
        // dialog waits applies from the next piece on.
        m_speller = &m_cache->speller(m_language, m_spellerType, m_language == 0 ? m_languageName : QString());
        const QString piece = m_control->text().mid(start, end - start);
        const CheckResult result = m_atLineStart ? m_speller->CheckStart(piece) : m_speller->CheckContinued(piece);
        if (result.code == Code::srNoErrors) {
            m_position = end;
            m_errorLength = 0;
            continue;
        }
        m_code = result.code;
        m_position = start + result.offset;
        // For extra spaces the selection leaves out the flagged text's last character; for
        // example, a length of 5 selects 4.
        m_errorLength = result.length - (result.code == Code::srExtraSpaces ? 1 : 0);
        m_control->select(m_position, m_errorLength);
        m_errorText = m_speller->GetErrorWord();
        if (m_errorText.isEmpty())
            m_errorText = piece.mid(result.offset, result.length);
        if (result.code == Code::srReturningChangeAlways) {
            // A change registered with ChangeAll is made without the dialog. replaceError sets
            // m_errorLength to the new text's length, so the search goes on after the replacement.
            replaceError(m_speller->GetChangeText());
            continue;
        }
        if (result.code == Code::srNoMoreSuggestions) {
            // Nothing to show for it: the check goes on after the flagged text.
            if (m_errorLength <= 0) {
                m_position = end;
                m_errorLength = 0;
            }
            continue;
        }
        present();
        return;
    }
    if (m_running)
        finish();
}

void TSpellChecker::present()
{
    QStringList variants;
    switch (m_code) {
    case Code::srUnknownInputWord:
    case Code::srHyphChangesSpelling:
    case Code::srMoreInfoThanBufferCouldHold:
    case Code::srInvalidHyphenation:
        m_speller->GetSuggestions(m_errorText, variants);
        break;
    case Code::srReturningChangeOnce: {
        m_speller->GetSuggestions(m_errorText, variants);
        const QString proposed = m_speller->GetChangeText();
        if (!proposed.isEmpty() && !variants.contains(proposed))
            variants.prepend(proposed);
        break;
    }
    case Code::srErrorCapitalization:
    case Code::srNoSentenceStartCap:
        if (!m_errorText.isEmpty())
            variants << m_errorText.left(1).toUpper() + m_errorText.mid(1);
        break;
    case Code::srExtraSpaces: {
        // Traced with the flagged text "x   y" and an m_errorLength of 4: fixed is "x   ", its
        // last blank is kept aside, the other blanks are chopped, and the variant is "x ", which
        // leaves one blank before "y".
        QString fixed = m_errorText.left(m_errorLength);
        if (!fixed.isEmpty()) {
            const QChar last = fixed.back();
            fixed.chop(1);
            while (fixed.endsWith(u' '))
                fixed.chop(1);
            variants << fixed + last;
        }
        break;
    }
    default:
        break;
    }

    const QString text = m_control->text();
    // The dialog shows the '\n'-delimited line around the finding. For example, in "ab\ncd" a
    // finding at 4 gives a line start of 3, a line end of 5, the line "cd" and an offset of 1.
    const int lineStart = m_position > 0 ? int(text.lastIndexOf(u'\n', m_position - 1)) + 1 : 0;
    int lineEnd = int(text.indexOf(u'\n', m_position));
    if (lineEnd < 0)
        lineEnd = int(text.size());
    m_dialog->setMisspellColor(m_misspellColor);
    m_dialog->setWindowTitle(InterfaceTexts::format(caption(), {m_speller->displayName()}));
    m_dialog->presentFinding(m_code, text.mid(lineStart, lineEnd - lineStart), m_position - lineStart, m_errorLength,
                             variants);
    if (m_dialog->isVisible() || m_cancelled)
        return;
    if (m_modalDialog) {
        // An action inside the running exec came back here. Returning hands control back to that
        // exec instead of opening a second one.
        if (m_inModal)
            return;
        m_inModal = true;
        base::Prompter::instance().execDialog(m_dialog);
        m_inModal = false;
        // A modal dialog closed without finishing the check cancels it.
        if (m_running)
            Cancel();
    } else {
        m_dialog->show();
        m_dialog->activateWindow();
    }
}

void TSpellChecker::replaceError(const QString &newText)
{
    const int position = m_position;
    const int length = m_errorLength;
    m_control->replace(position, length, newText);
    emit changeText(position, length, newText);
    const int difference = int(newText.size()) - length;
    // Example: "gud" (3) replaced by "good" (4) gives a difference of 1, so the range end moves on
    // by one, m_errorLength becomes 4, and the next search starts after "good".
    m_rangeEnd += difference;
    m_errorLength += difference;
    if (m_code == Code::srExtraSpaces)
        m_errorLength = 0;
}

void TSpellChecker::continueCheck()
{
    if (m_running)
        runLoop();
}

void TSpellChecker::Change()
{
    if (!m_running || !m_dialog || !m_speller)
        return;
    const bool edited = m_dialog->isEdited();
    const QString newText = edited ? m_dialog->editedWord() : m_dialog->selectedVariant();
    // Only a variant chosen for an unknown word goes to the speller's ChangeOnce; an edited word
    // is only put into the text.
    if (!edited && m_code == Code::srUnknownInputWord)
        m_speller->ChangeOnce(m_errorText, newText);
    replaceError(newText);
    continueCheck();
}

void TSpellChecker::ChangeAll()
{
    if (!m_running || !m_dialog || !m_speller)
        return;
    const QString newText = m_dialog->selectedVariant();
    // Registered with the speller, later occurrences come back as srReturningChangeAlways and
    // runLoop replaces them without the dialog.
    m_speller->ChangeAlways(m_errorText, newText);
    replaceError(newText);
    continueCheck();
}

void TSpellChecker::Skip()
{
    continueCheck();
}

void TSpellChecker::SkipAll()
{
    if (!m_running || !m_speller)
        return;
    m_speller->IgnoreAlways(m_errorText);
    continueCheck();
}

void TSpellChecker::Add()
{
    if (!m_running || !m_speller)
        return;
    m_speller->AddWord(m_errorText);
    m_errorLength = 0; // checked again, now accepted
    continueCheck();
}

void TSpellChecker::Delete()
{
    if (!m_running)
        return;
    // The repeated word goes with the blank after it.
    const int length = qMin(m_errorLength + 1, int(m_control->text().size()) - m_position);
    m_control->replace(m_position, length, QString());
    emit changeText(m_position, length, QString());
    m_rangeEnd -= length;
    m_errorLength = 0;
    continueCheck();
}

void TSpellChecker::Cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    emit cancelled();
    finish();
}

void TSpellChecker::Start()
{
    if (!m_controlWindow)
        return;
    // The control is found again by name in the window of the last check, or is that window
    // itself.
    QWidget *control = m_controlWindow->objectName() == m_controlName
                           ? m_controlWindow.data()
                           : m_controlWindow->findChild<QWidget *>(m_controlName);
    if (!control || !SpellTextControl::forWidget(control))
        return;
    // Marked idle first, so a check that CheckControl does not start (checker disabled, empty
    // text) leaves no running state.
    m_running = false;
    CheckControl(control);
}

void TSpellChecker::lostFocus()
{
    if (m_running && !m_modalDialog && m_dialog && m_dialog->isVisible())
        m_dialog->enterInactive();
}

void TSpellChecker::finish()
{
    m_running = false;
    if (m_dialog)
        m_dialog->hide();
    emit finished();
    const QString message = finishMessage();
    // Shown only when a speller was chosen and is available, so an unavailable engine, which finds
    // nothing, does not report a completed check.
    if (m_showFinishMessage && !message.isEmpty() && m_speller && !m_speller->isUnavailable())
        base::Prompter::instance().inform(base::Beep::None, base::BoxKind::Information, message,
                                          InterfaceTexts::spellText(20));
}

} // namespace examora::spelling
