#pragma once
// The answers of a fresh unit's first start, shared by the whole-program roads and the benchmarks
// that run the program: every question answered No, then, once the main screens stand, a
// two-dimensional unit without CNC or the optical edge, with or without video edge detection.
#include "misc/SystemConfig.h"
#include "screens/core/MainState.h"
#include "ui/MessageBoxWindow.h"

namespace firstStartAnswers {

// Answers a message box with No; false when none is up.
inline bool answerNo()
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr)
        return false;
    box->setAnswer(MessageBoxWindow::kAnswerNo);
    box->close(false);
    return true;
}

// One idle tick of the first start: a question answered, or the unit made once (done set).
inline void answer(bool videoEdges, bool& done)
{
    if (answerNo() || !gMainStarted || done)
        return;
    gSystemConfig.setFull3D(false);
    gSystemConfig.setVedEnabled(videoEdges);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setCncEnabled(false);
    done = true;
}

}  // namespace firstStartAnswers
