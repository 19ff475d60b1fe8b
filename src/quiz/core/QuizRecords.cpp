/*
 * Every records call goes the same way: the TrainingDb call returns a Result, and `told` shows its
 * notice, shows its error when there is one, and gives back the value or an empty optional (false
 * for calls with no value). The constructor installs the busy question once, so every call made
 * through this object shares it.
 */
#include "QuizRecords.h"

#include "base/core/InterfaceTexts.h"
#include "base/core/Prompter.h"

namespace examora::quiz {

using base::Beep;
using base::BoxKind;
using base::Button;
using base::Prompter;
using records::RecordsError;
using records::Result;

QuizRecords::QuizRecords(const QString &folder, const records::LockPolicy &policy) : m_db(folder, policy)
{
    // The callback answers true only for Yes; any other button the prompter returns counts as
    // giving up.
    m_db.setBusyQuestion([] {
        const QString text = base::InterfaceTexts::text(base::Text::DatabaseBusyTryAgain);
        return Prompter::instance().ask(Beep::Error, BoxKind::Warning, text, Button::Yes | Button::Cancel) ==
               Button::Yes;
    });
}

void QuizRecords::tellNotice(const QString &notice)
{
    // An empty notice shows nothing. A notice is shown even when the call succeeded, and always
    // before any error box.
    if (!notice.isEmpty())
        Prompter::instance().inform(Beep::Warning, BoxKind::Warning, notice);
}

// Only an Engine error that carries a message gets a box; any other kind, or an empty message,
// passes in silence.
void QuizRecords::tellError(const RecordsError &error)
{
    // A busy database has been asked about already, and the learner chose to give up.
    if (error.kind == RecordsError::Kind::Engine && !error.message.isEmpty())
        Prompter::instance().inform(Beep::Error, BoxKind::Error, error.message);
}

// The Result is taken by value so its value can be moved out rather than copied. The notice is
// told first, then the error on failure, and nothing is returned after a failure.
template <typename T> std::optional<T> QuizRecords::told(Result<T> result)
{
    tellNotice(result.notice());
    if (!result) {
        tellError(result.error());
        return std::nullopt;
    }
    return std::move(result).value();
}

// The void form tells the same things and reports only whether the call succeeded.
bool QuizRecords::told(const Result<void> &result)
{
    tellNotice(result.notice());
    if (!result)
        tellError(result.error());
    return result.ok();
}

bool QuizRecords::createMissingTables()
{
    return told(m_db.createMissingTables());
}

std::optional<QList<KnownName>> QuizRecords::knownNames()
{
    // A failed read of the keys ends here with nothing, so the caller never gets a partial list.
    const std::optional<QStringList> keys = told(m_db.learnerKeys());
    if (!keys)
        return std::nullopt;
    QList<KnownName> names;
    names.reserve(keys->size());
    // Each key is split by KnownName::fromKey, and the names keep the order of the keys.
    for (const QString &key : *keys)
        names.append(KnownName::fromKey(key));
    return names;
}

std::optional<QList<records::NameRow>> QuizRecords::findName(const QString &name, const QString &datei)
{
    return told(m_db.findName(name, datei));
}

std::optional<records::NameRow> QuizRecords::findOrCreateName(const QString &name, const QString &datei)
{
    return told(m_db.findOrCreateName(name, datei));
}

std::optional<QList<records::ExerciseRow>> QuizRecords::unfinishedExercises(qint64 nameNr)
{
    return told(m_db.unfinishedExercises(nameNr));
}

std::optional<QList<records::ExerciseRow>> QuizRecords::repetitionCandidates(qint64 nameNr)
{
    return told(m_db.repetitionCandidates(nameNr));
}

std::optional<QList<records::StateRow>> QuizRecords::pendingStates(qint64 datNr)
{
    return told(m_db.pendingStates(datNr));
}

std::optional<QList<records::StateRow>> QuizRecords::wrongStates(qint64 datNr)
{
    return told(m_db.wrongStates(datNr));
}

std::optional<qint64> QuizRecords::stateCount(qint64 datNr)
{
    return told(m_db.stateCount(datNr));
}

bool QuizRecords::firstState(qint64 datNr, qint64 frageNo, bool openOnly, std::optional<records::StateRow> &found)
{
    // Two layers of optional: the outer one is empty when the read failed and was told, and the
    // inner one is empty when there is no such row. On failure `found` is left as the caller
    // passed it.
    std::optional<std::optional<records::StateRow>> row = told(m_db.firstState(datNr, frageNo, openOnly));
    if (!row)
        return false;
    found = *row;
    return true;
}

std::optional<records::ExerciseRow> QuizRecords::newExercise(qint64 nameNr, const QList<qint64> &frageNos,
                                                             records::Ranking ranking)
{
    return told(m_db.newExercise(nameNr, frageNos, ranking));
}

bool QuizRecords::resumeExercise(qint64 datNr)
{
    return told(m_db.resumeExercise(datNr));
}

bool QuizRecords::markWrong(qint64 spielStandNr, const QList<int> &choices)
{
    return told(m_db.markWrong(spielStandNr, choices));
}

bool QuizRecords::questionSolved(qint64 datNr, const records::Progress &progress, qint64 spielStandNr, qint64 seconds)
{
    return told(m_db.questionSolved(datNr, progress, spielStandNr, seconds));
}

bool QuizRecords::bookTime(qint64 datNr, qint64 zeit, std::optional<qint64> spielStandNr, qint64 seconds)
{
    return told(m_db.bookTime(datNr, zeit, spielStandNr, seconds));
}

bool QuizRecords::timeLimitReached(qint64 datNr, const records::Progress &progress)
{
    return told(m_db.timeLimitReached(datNr, progress));
}

bool QuizRecords::finishExercise(qint64 datNr, qint64 score)
{
    return told(m_db.finishExercise(datNr, score));
}

bool QuizRecords::deleteExercise(qint64 datNr)
{
    return told(m_db.deleteExercise(datNr));
}

std::optional<qint64> QuizRecords::removeOpenStates(qint64 datNr, const QList<qint64> &frageNos)
{
    return told(m_db.removeOpenStates(datNr, frageNos));
}

} // namespace examora::quiz
