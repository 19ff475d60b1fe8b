#pragma once

#include <memory>

#include <QHash>
#include <QSet>

#include "CharsetTables.h"
#include "TAbstractSpeller.h"
#include "UserDictionary.h"

class Hunspell;

namespace examora::spelling {

/**
 * The dictionary engine (engine number 0, setting name "sptMSOffice"): Hunspell with one dictionary
 * (an .aff and a .dic file) and the user dictionary of the program folder. Words added to the user
 * dictionary are loaded again by every later speller; words ignored and changes registered last as
 * long as this speller.
 */
class HunspellSpeller final : public TAbstractSpeller
{
public:
    /**
     * `dictionary` is the path of the dictionary without its extension ("/usr/share/hunspell/de_DE").
     * When its files cannot be read the speller is unavailable.
     */
    HunspellSpeller(quint16 language, SpellOptions options, const QString &dictionary, const QString &userDictionary);
    ~HunspellSpeller() override;

    CheckResult CheckStart(const QString &piece) override;
    CheckResult CheckContinued(const QString &piece) override;
    void ChangeOnce(const QString &errorText, const QString &replacement) override;
    void ChangeAlways(const QString &errorText, const QString &replacement) override;
    void AddWord(const QString &word) override;
    void IgnoreAlways(const QString &word) override;
    void GetSuggestions(const QString &word, QStringList &list) override;
    QString GetChangeText() const override { return m_changeText; }
    QString GetErrorWord() const override { return m_errorWord; }

    /** Why the last AddWord could not save the user dictionary; empty when it could. */
    QString lastSaveError() const { return m_saveError; }

private:
    CheckResult check(const QString &piece);
    bool spells(const QString &word) const;
    std::string encode(const QString &word) const;
    QString decode(const std::string &bytes) const;

    std::unique_ptr<Hunspell> m_hunspell;
    std::unique_ptr<charsets::CharsetCodec> m_codec; // null for UTF-8 dictionaries
    std::unique_ptr<UserDictionary> m_user;
    QSet<QString> m_ignored;
    QHash<QString, QString> m_changeAlways;
    QHash<QString, QString> m_changeOnce;
    QString m_errorWord;
    QString m_changeText;
    QString m_saveError;
};

} // namespace examora::spelling
