/*
 * Lists the installed spelling languages, each with a small badge of the engine that serves it,
 * and pushes the chosen entry and the language option into the attached TSpellChecker. fill()
 * rebuilds the list from the checker's factory and then selects the first entry, while a user's
 * pick, or selectLanguage(), goes through applyCurrent(). The list entries and m_entries share one
 * index, so item i always stands for m_entries[i]. With no checker attached the list is simply
 * emptied.
 */
#include "TSpellLanguageComboBox.h"

#include <QPainter>
#include <QPixmap>

#include "TSpellChecker.h"

namespace examora::spelling {

namespace {

/** The small picture before an item: which engine answers for the language. */
QIcon engineIcon(SpellerType engine)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any engine other than sptISpell gets the blue "W" badge; only ISpell gets the green "i".
    const bool ispell = engine == SpellerType::sptISpell;
    painter.setBrush(ispell ? QColor(0, 128, 0) : QColor(0, 64, 160));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, ispell ? QStringLiteral("i") : QStringLiteral("W"));
    return QIcon(picture);
}

} // namespace

TSpellLanguageComboBox::TSpellLanguageComboBox(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("SpellLanguageComboBox1"));
    setIconSize(QSize(16, 16));
    // Every index change, by the user or by code outside fill(), puts the chosen entry in force at
    // once.
    connect(this, &QComboBox::currentIndexChanged, this, &TSpellLanguageComboBox::applyCurrent);
}

void TSpellLanguageComboBox::setSpellChecker(TSpellChecker *checker)
{
    // m_checker is a QPointer, so once the checker is deleted it reads null and applyCurrent()
    // does nothing.
    m_checker = checker;
    fill();
}

void TSpellLanguageComboBox::setLangOption(LangOption option)
{
    m_langOption = option;
    if (m_checker)
        fill();
}

void TSpellLanguageComboBox::fill()
{
    // The blocker keeps clear() and setCurrentIndex(0) from firing applyCurrent() part-way
    // through, which is why applyCurrent() is called explicitly afterwards.
    const QSignalBlocker quiet(this);
    clear();
    m_entries = m_checker ? m_checker->factory().languages(m_langOption) : QList<SpellLanguageEntry>();
    for (const SpellLanguageEntry &entry : std::as_const(m_entries))
        addItem(engineIcon(entry.engine), entry.name);
    if (!m_checker)
        return;
    // A checker with no languages is switched off.
    m_checker->setEnabled(!m_entries.isEmpty());
    if (!m_entries.isEmpty()) {
        setCurrentIndex(0);
        applyCurrent();
    }
}

SpellLanguageEntry TSpellLanguageComboBox::currentEntry() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : SpellLanguageEntry();
}

bool TSpellLanguageComboBox::selectLanguage(const QString &name, const QString &engineName)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        // A match needs both the text and the engine; the same language name offered by both
        // engines gives two items.
        if (m_entries.at(i).name == name && SpellerTypeName(int(m_entries.at(i).engine)) == engineName) {
            setCurrentIndex(i);
            // setCurrentIndex emits no signal when i is already current, so this call makes sure
            // the entry is applied even then; otherwise it runs a second time.
            applyCurrent();
            return true;
        }
    }
    return false;
}

void TSpellLanguageComboBox::applyCurrent()
{
    if (!m_checker || currentIndex() < 0 || currentIndex() >= m_entries.size())
        return;
    m_checker->setLanguageEntry(m_entries.at(currentIndex()));
    m_checker->setLangOption(m_langOption);
}

} // namespace examora::spelling
