/*
 * Keeps a recorded position in step with up to three edit boxes and with the program file. load
 * copies the position into the boxes and save copies it back, one axis at a time, while an axis
 * without a box keeps its component untouched. The Q value has no box and changes only through
 * readRecord, which refills the boxes once both values are accepted.
 */
#include "programs/core/PositionStep.h"

#include "programs/core/ProgramClient.h"
#include "programs/core/StepPage.h"
#include "storage/TokenFile.h"
#include "ui/EditBox.h"

#include <cmath>

namespace {

constexpr const char* kLabelKeys[3] = {"ListX", "ListY", "ListZ"};

// Tests for finiteness as well as size, so NaN and infinities are refused; the limit itself is
// still accepted, with either sign.
bool isReachable(double value) { return std::isfinite(value) && std::fabs(value) <= TokenFile::kMaxCoordinate; }

}  // namespace

PositionStep::PositionStep(const char* name, const PosVec& position, double q, bool xyRows, bool zRow)
    : mName(name), mPosition(position), mQPosition(q)
{
    int32_t top = 50;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // A skipped axis does not advance top, so the rows close up: all three sit at 50, 95 and
        // 140, while Z alone sits at 50.
        if (axis < 2 ? !xyRows : !zRow)
            continue;
        addChild(stepPageLabel(20, top, 30, 35, kLabelKeys[axis], 16));
        // Blank allowed, so that an emptied box can be told from a typed 0.
        mBoxes[axis] = new EditBox(ScrRect(60, top, 100, 31, ScrRect::kOriginSize), 0, EditBox::kLength, 14, false,
                                   false, 14, 0, 0, 0, nullptr, nullptr, false, true, nullptr, nullptr);
        addChild(mBoxes[axis]);
        top += 45;
    }
    for (const CountPtr<Control>& box : mBoxes) {
        if (box.isValid()) {
            box->setFocus(true);
            break;
        }
    }
    // Must follow the creation of the boxes, since load skips any axis that has none.
    load();
}

CountPtr<Control> PositionStep::getBox(int32_t axis) const
{
    return axis >= 0 && axis < 3 ? mBoxes[axis] : CountPtr<Control>();
}

void PositionStep::save()
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (!mBoxes[axis].isValid())
            continue;
        // Takes over pending input first, so that the blank test and the value below see what was
        // typed.
        mBoxes[axis]->acceptInput();
        auto* box = dynamic_cast<EditBox*>(&*mBoxes[axis]);
        const double value = mBoxes[axis]->getValue();
        if (box != nullptr && !box->isBlank() && isReachable(value))
            mPosition.setComponent(axis, value);
    }
}

void PositionStep::load()
{
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (mBoxes[axis].isValid())
            mBoxes[axis]->setValueText(QuickString(mPosition.getComponent(axis)));
    }
}

bool PositionStep::writeRecord(TokenFile& file, const char* record)
{
    TokenScope scope(file, record);
    return scope.entered() && file.writePosVec("Position", mPosition) && file.writeInt("qPosition", mQPosition);
}

bool PositionStep::readRecord(TokenFile& file, const char* record)
{
    // Reads into locals first, so a failed read or an unreachable Q leaves the members and the
    // boxes as they were.
    TokenScope scope(file, record);
    PosVec position;
    double q = 0.0;
    if (!scope.entered() || !file.readPosVec("Position", position) || !file.readInt("qPosition", q, 0.0))
        return false;
    if (!isReachable(q))
        return false;
    mPosition = position;
    mQPosition = q;
    load();
    return true;
}

void PositionStep::pushPrompt() { programClient().showPrompt("HeightPrompt2"); }
