/*
 * Supplies what the state steps share: pruning older steps of a kind from the recorded program,
 * noting a step as pending, decoding a 4-byte record value, and building and reading the rows of a
 * step page. Pruning and noting work on the program manager's current step list and do nothing
 * when there is none. The functions that read or show a box's value accept a missing box.
 */
#include "video/core/StateSteps.h"

#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "storage/TokenFile.h"
#include "ui/BarIcons.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool isMeasuringStep(const String& type)
{
    return type == String("ProgramStepProbed") || type == String("ProgramStepConstructed") ||
           type == String("ProgramStepCreateFeature");
}

}  // namespace

void removeStateStepsSinceMeasurement(const char* typeName)
{
    // Only where the new step will be kept: a slider moved while a program is only loaded, or a
    // pending step applied while a program is reopened, must not edit that program.
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.isRecording() || gProgramManager.getRecordMode() == kRecordRebuild ||
        gProgramManager.isLocked() || !gProgramManager.getSteps(steps) || !steps.isValid())
        return;
    const String tag(typeName);
    // Walking backwards keeps the remaining indices valid, because a removal shifts only later
    // steps. For the steps probed, magnification, light, magnification and the magnification kind,
    // both magnification steps go, the light step stays and the walk ends at the probed step.
    for (uint32_t i = steps->count(); i-- > 0;) {
        CountPtr<ProgramStep> step;
        if (!steps->get(i, step) || !step.isValid())
            continue;
        const String type = step->getTypeName();
        if (type == tag)
            steps->removeAt(i);
        else if (isMeasuringStep(type))
            break;
    }
}

void notePendingStep(ProgramStep& self)
{
    CountPtr<ProgramSteps> steps;
    if (!gProgramManager.getSteps(steps) || !steps.isValid())
        return;
    for (uint32_t i = 0; i < steps->count(); ++i) {
        CountPtr<ProgramStep> step;
        // Compared by address, so that the counted pointer handed on is the one from the program's
        // list. A step that is not in the list is ignored.
        if (steps->get(i, step) && step.isValid() && &*step == &self) {
            gProgramManager.noteSettingsStep(step);
            return;
        }
    }
}

bool readStepValue(TokenFile& file, const char* name, int32_t& value)
{
    uint8_t bytes[4];
    if (!file.read(name, bytes, 4))
        return false;
    // The low byte comes first whatever the machine's byte order: 2, 1, 0, 0 gives 2 + 256 = 258,
    // and four bytes of 255 give -1.
    value = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                 uint32_t(bytes[3]) << 24);
    return true;
}

CountPtr<Control> stateStepIcon(int32_t y, BarIcon icon)
{
    return CountPtr<Control>(new ButtonIcon(ScrRect(25, y, 120, 26, ScrRect::kOriginSize), 0, nullptr, barIcon(icon),
                                            true, 0xFFFF, false, nullptr, 0, nullptr, nullptr, false));
}

CountPtr<Control> stateStepBox(int32_t y)
{
    return CountPtr<Control>(new EditBox(ScrRect(130, y, 48, 26, ScrRect::kOriginSize), 0, EditBox::kSignedWholeText, 3,
                                         false, false, 20, 0, 0, 0, nullptr, nullptr, false, true, nullptr, nullptr));
}

int32_t stateStepBoxValue(const CountPtr<Control>& box)
{
    if (!box.isValid())
        return 0;
    const QuickString text = box->getValueText();
    // Text without a leading number, such as a lone minus sign, gives 0.
    return text.c_str() != nullptr ? static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)) : 0;
}

void showStateStepBoxValue(const CountPtr<Control>& box, int32_t value)
{
    if (!box.isValid())
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    box->setValueText(QuickString(text));
    box->setFocus(false);
}
