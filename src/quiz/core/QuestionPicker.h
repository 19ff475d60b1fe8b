#pragma once

#include <optional>
#include <random>

#include <QList>

#include "questionnaire/core/Questionnaire.h"
#include "records/core/Rows.h"

namespace examora::quiz {

/**
 * Chooses the questions of an exercise. It keeps how many open state rows each question still has
 * and applies the order rule of the order lines: after a question whose order line is "C" comes the
 * next one, and a random choice that lands in a run of pending "C" questions goes back to the run's
 * first question.
 *
 * Its random choices come from a generator of its own, seeded at every load: a fixed seed repeats a
 * quiz without touching the program's random source, which keeps programs that started together
 * from retrying a busy database in step.
 *
 * Questions are counted from 0 (the index of question k is k - 1); the counts are kept by question
 * number, from 1.
 */
class QuestionPicker
{
public:
    /** Forgets the counts; the next load counts again. */
    void clear();
    /** Seeds the random choices of this load. */
    void seed(quint32 seed);
    /**
     * Counts the exercise's open rows per question of the questionnaire; rows of a number outside
     * 1 to the question count are left out. The order lines are taken as they are now.
     */
    void count(const questionnaire::Questionnaire &questionnaire, const QList<records::StateRow> &openRows);

    /** Open rows per question number (index 0 unused). */
    const QList<int> &pending() const { return m_pending; }
    /** One open row less for question frageNo (solved, or found to have no row). */
    void takeOne(int frageNo);
    /** Question frageNo leaves the exercise: it is never chosen again. */
    void drop(int frageNo);

    /** The first question when it keeps the order (it is then asked first if it is still open). */
    std::optional<int> opening() const;
    /** The question that follows `current` when the question just handled keeps the order. */
    std::optional<int> follower(int current, bool keepOrder) const;
    /**
     * A question chosen at random among the pending ones: a random index, then forward (around the
     * end) to the next pending question, then back to the start of the unbroken run of pending "C"
     * questions that ends there. Nothing when no question is pending although one was looked for,
     * i.e. the counts and the records no longer agree.
     */
    std::optional<int> draw();

private:
    int bounded(int n);
    bool keepsOrder(int index) const { return m_keepsOrder.value(index); }

    QList<int> m_pending;
    QList<bool> m_keepsOrder;
    std::mt19937 m_random;
};

} // namespace examora::quiz
