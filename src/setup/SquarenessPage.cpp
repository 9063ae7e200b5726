/*
 * Lets the user switch a squareness correction per plane and enter two angles for it. The
 * constructor builds up to three blocks from one table and then loads them; load() and save() walk
 * the same table, where a block's position picks its controls and its plane code picks its
 * settings. Blocks are checked and stored independently, and a refusal in one or more of them ends
 * in a single message and a cleared gSetupLeaveAllowed.
 */
#include "setup/SquarenessPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "setup/PageParts.h"
#include "text/TextList.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kSqrFont = 14;
constexpr int32_t kSqrValueLeft = 260;
constexpr int32_t kFirstBlockTop = 55;
// Blocks start at 55, 205 and 355; the last row of the third starts at 445 and is 30 high, so it
// ends at 475, above the panel's lower edge at 494.
constexpr int32_t kBlockHeight = 150;
// The accepted angles, bounds included: 89 and 91 degrees.
constexpr double kLowest = 89.0 * kRadiansPerDegree;
constexpr double kHighest = 91.0 * kRadiansPerDegree;

struct Block {
    int32_t plane;  // the settings' projection code
    const char* heading;
};
// The order here is the order on the page and the index into the control arrays. It differs from
// the plane codes, so settings calls need the plane and not the block index.
constexpr Block kBlockRows[SetupCenterSquarenessWindow::kBlocks] = {
    {3, "XYSquareness"}, {1, "YZSquareness"}, {2, "ZXSquareness"}};

const char* const kOffOn[] = {"ListOff", "ListOn", nullptr};

CountPtr<Control> squarenessRowLabel(int32_t top, const char* key)
{
    return pageLabel(ScrRect(10, top, 250, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kSqrFont);
}

CountPtr<Control> angleBox(int32_t top)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(kSqrValueLeft, top, 120, 26, ScrRect::kOriginSize), 0, EditBox::kUnsignedAngle, 10, false, false,
        kSqrFont, DeviceContext::kLeft, 0, 1, nullptr, nullptr, false, false, nullptr, nullptr));
}

// Works on radians: 90 degrees, about 1.571, passes, while 88.9 degrees, about 1.552, does not.
// NaN and infinities are refused too.
bool inRange(double angle) { return std::isfinite(angle) && angle >= kLowest && angle <= kHighest; }

}  // namespace

SetupCenterSquarenessWindow::SetupCenterSquarenessWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, pageLabel(ScrRect(10, 10, 1000, 30, ScrRect::kOriginSize), "SetupSquarenessAngleHead",
                             DeviceContext::kLeft, kSqrFont));
    // Without a Z axis only XY is built, and the handles of the other two blocks stay empty, which
    // is what load() and save() test for.
    const int32_t built = gSystemConfig.isZAxisEnabled() ? kBlocks : 1;
    for (int32_t b = 0; b < built; ++b) {
        const int32_t y = kFirstBlockTop + b * kBlockHeight;
        addPart(*this, pageLabel(ScrRect(50, y, 400, 30, ScrRect::kOriginSize), kBlockRows[b].heading,
                                 DeviceContext::kCentre, kSqrFont));
        addPart(*this, squarenessRowLabel(y + 30, "SetupSquarenessEnabled"));
        mEnabled[b] =
            new (std::nothrow) CycleListButton(ScrRect(kSqrValueLeft, y + 30, 96, 30, ScrRect::kOriginSize), 0, kOffOn,
                                               0, DeviceContext::kLeft, kSqrFont, nullptr, 0, nullptr, 1);
        addPart(*this, mEnabled[b]);
        addPart(*this, squarenessRowLabel(y + 60, "SetupObsSquarenessAngle"));
        mObserved[b] = angleBox(y + 60);
        addPart(*this, mObserved[b]);
        addPart(*this, squarenessRowLabel(y + 90, "SetupStdSquarenessAngle"));
        mStandard[b] = angleBox(y + 90);
        addPart(*this, mStandard[b]);
    }
    load();
}

void SetupCenterSquarenessWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* first = observedBox(0))
        first->setFocus(true);
    if (!gSetupSettings.isValid())
        return;
    for (int32_t b = 0; b < kBlocks; ++b) {
        // A block is skipped whole when one of its three controls is missing, be it unbuilt or a
        // failed allocation, so the dereferences below hold.
        if (enableChoice(b) == nullptr || observedBox(b) == nullptr || standardBox(b) == nullptr)
            continue;
        const int32_t plane = kBlockRows[b].plane;
        showChoice(*enableChoice(b), gSetupSettings->getSquarenessEnabled(plane));
        observedBox(b)->setValueText(QuickString(gSetupSettings->getObservedSquareness(plane)));
        standardBox(b)->setValueText(QuickString(gSetupSettings->getStandardSquareness(plane)));
    }
}

void SetupCenterSquarenessWindow::save()
{
    acceptInput();
    if (!gSetupSettings.isValid())
        return;
    SetupSettings& s = *gSetupSettings;
    bool refused = false;
    for (int32_t b = 0; b < kBlocks; ++b) {
        if (enableChoice(b) == nullptr || observedBox(b) == nullptr || standardBox(b) == nullptr)
            continue;
        const int32_t plane = kBlockRows[b].plane;
        const double observed = observedBox(b)->getValue();
        const double standard = standardBox(b)->getValue();
        // A block is stored whole or not at all, so its enable never goes on with angles it refused.
        if (!inRange(observed) || !inRange(standard)) {
            // The loop goes on after a refusal: with 92 degrees in YZ, valid angles in XY and ZX
            // are still stored.
            refused = true;
            continue;
        }
        s.setSquarenessEnabled(plane, choiceToStore(*enableChoice(b), s.getSquarenessEnabled(plane)));
        s.setObservedSquareness(plane, observed);
        s.setStandardSquareness(plane, standard);
    }
    if (refused) {
        // Done after the loop, so two refused blocks give one message. This page only clears the
        // flag; it does not set it back.
        gSetupLeaveAllowed = false;
        showMessageBox(currentText("SqrOutOfRange"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                       EditBox::kLength, nullptr, true, 400, 170);
    }
}

CountPtr<Control> makeSquarenessPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterSquarenessWindow); }
