#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>

#include "spelling/core/SpellLanguages.h"

namespace examora::spelling {

class TSpellChecker;

/**
 * The installed languages of both engines; choosing one sets its checker's language and engine. With
 * no language installed the checker is switched off, so a check does nothing.
 */
class TSpellLanguageComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TSpellLanguageComboBox(QWidget *parent = nullptr);

    TSpellChecker *spellChecker() const { return m_checker; }
    /** Fills the list from the checker's engines and puts the first (or the chosen) language in force. */
    void setSpellChecker(TSpellChecker *checker);
    LangOption langOption() const { return m_langOption; }
    void setLangOption(LangOption option);

    /** Reads the languages again (after the engines' folders changed). */
    void fill();
    /** The entry of the selected item; an empty entry when there is none. */
    SpellLanguageEntry currentEntry() const;
    /** Selects the item with this text and engine setting name ("sptMSOffice", "sptISpell"); false when none. */
    bool selectLanguage(const QString &name, const QString &engineName);

private:
    void applyCurrent();

    QPointer<TSpellChecker> m_checker;
    LangOption m_langOption = LangOption::loLocalized;
    QList<SpellLanguageEntry> m_entries;
};

} // namespace examora::spelling
