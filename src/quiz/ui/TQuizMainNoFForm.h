#pragma once

#include "TQuizMainForm.h"

namespace examora::quiz {

/**
 * The quiz window without feedback: every question is answered once with the toggles SpeedButtonA
 * to SpeedButtonD and SendButton (or the typed field), booked right or wrong in silence, and the
 * next question follows. GelLabel counts the answered questions; there is no score gauge. The keys
 * A to D toggle the answers without being consumed.
 */
class TQuizMainNoFForm : public TQuizMainForm
{
    Q_OBJECT

public:
    explicit TQuizMainNoFForm(base::MainServices &services, QWidget *parent = nullptr)
        : TQuizMainForm(services, parent, true)
    {
    }
};

} // namespace examora::quiz
