// Questionnaire files: any file must read without crashing; a file that reads must count,
// address and save, and the saved file must read back to the same lines.

#include "FuzzMain.h"
#include "questionnaire/core/Documents.h"
#include "questionnaire/core/MarkerLine.h"
#include "questionnaire/core/Questionnaire.h"
#include "questionnaire/core/SpecialFont.h"

using namespace examora::questionnaire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("input.qze"), fuzz::bytesOf(data, size));
    Questionnaire q;
    if (!q.read(path).ok())
        return 0;
    const int count = q.questionCount();
    for (int k = 1; k <= count; ++k) {
        const QString markerLine = q.line(Questionnaire::lineIndex(k, BlockLine::Marker));
        for (int choice = 0; choice < 4; ++choice)
            (void)marker::isCorrect(markerLine, choice);
        (void)documentReference(fuzz::folder(), q.line(Questionnaire::lineIndex(k, BlockLine::Question)));
    }
    (void)specialFont(q.line(1), q.line(3));
    const QString saved = fuzz::folder() + QStringLiteral("saved.qze");
    if (!q.save(saved, count))
        __builtin_trap();
    Questionnaire again;
    if (!again.read(saved).ok() || again.lines() != q.lines())
        __builtin_trap(); // a questionnaire we wrote must read back unchanged
    return 0;
}
