/*
 * Keeps each question's open-row count and its order flag, and uses them to pick the next
 * question; count fills both after a load, and before that draw finds nothing.
 */
#include "QuestionPicker.h"

namespace examora::quiz {

void QuestionPicker::clear()
{
    m_pending.clear();
    m_keepsOrder.clear();
}

void QuestionPicker::seed(quint32 seed)
{
    m_random.seed(seed);
}

void QuestionPicker::count(const questionnaire::Questionnaire &questionnaire, const QList<records::StateRow> &openRows)
{
    const int questions = questionnaire.questionCount();
    // Sized one past the question count so that question k's count sits at index k; out-of-range
    // row numbers are skipped so they never index past the end.
    m_pending = QList<int>(questions + 1, 0);
    for (const records::StateRow &row : openRows)
        if (row.FrageNo >= 1 && row.FrageNo <= questions)
            ++m_pending[row.FrageNo];
    m_keepsOrder.clear();
    for (int k = 1; k <= questions; ++k)
        m_keepsOrder.append(questionnaire.keepsOrder(k));
}

void QuestionPicker::takeOne(int frageNo)
{
    if (frageNo >= 0 && frageNo < m_pending.size())
        --m_pending[frageNo];
}

void QuestionPicker::drop(int frageNo)
{
    if (frageNo >= 0 && frageNo < m_pending.size())
        m_pending[frageNo] = 0;
}

std::optional<int> QuestionPicker::opening() const
{
    if (keepsOrder(0))
        return 0;
    return std::nullopt;
}

std::optional<int> QuestionPicker::follower(int current, bool keepOrder) const
{
    if (keepOrder && current >= 0 && current + 1 < m_keepsOrder.size())
        return current + 1;
    return std::nullopt;
}

std::optional<int> QuestionPicker::draw()
{
    const int questions = int(m_keepsOrder.size());
    if (questions == 0)
        return std::nullopt;
    int i = bounded(questions);
    int probes = 0;
    // value() gives 0 past the end, so a missing count reads as nothing pending; more than
    // questions+1 probes means no question is pending.
    while (m_pending.value(i + 1) <= 0) {
        i = (i + 1) % questions;
        if (++probes > questions + 1)
            return std::nullopt;
    }
    int chosen = i;
    // Example: three questions, the second and third keep order, all pending, landing on index 2:
    // the walk passes 2 and 1, stops at 0, and gives 1.
    while (i >= 0 && keepsOrder(i) && m_pending.value(i + 1) >= 1) {
        chosen = i;
        --i;
    }
    return chosen;
}

int QuestionPicker::bounded(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}

} // namespace examora::quiz
