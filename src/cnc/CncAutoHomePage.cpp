/*
 * Builds the setup page for automatic homing and moves its values between the controls and
 * gCncSettings. The constructor lays out two general check boxes and one column per axis reported
 * by cncColumns(), then calls load() to fill them. save() and load() walk the same column list and
 * reach the boxes through accessors that return null for an axis without a column. Nothing typed
 * reaches the settings until save() runs.
 */
#include "cnc/CncAutoHomePage.h"

#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "graphicsapi/core/DeviceContext.h"
#include "string/QuickString.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <cstddef>
#include <new>

namespace {

constexpr int32_t kHomeFont = 12;

CountPtr<Control> homeLabel(int32_t left, int32_t top, int32_t width, const char* key)
{
    return setupPageLabel(ScrRect(left, top, width, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kHomeFont);
}

// The range test comes before the index is used, and an axis whose column was not built has an
// empty handle; both cases give null.
Control* homePart(const std::array<CountPtr<Control>, 4>& row, int32_t axis)
{
    return axis >= 0 && axis < 4 && row[static_cast<size_t>(axis)].isValid() ? &*row[static_cast<size_t>(axis)]
                                                                             : nullptr;
}

}  // namespace

CncAutoHomeSetupWindow::CncAutoHomeSetupWindow()
{
    addCncPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addCncPart(*this, homeLabel(10, 20, 550, "Enable"));
    mEnable = cncCheckBox(565, 20);
    addCncPart(*this, mEnable);
    addCncPart(*this, homeLabel(10, 50, 550, "AutoHomeSafeMoves"));
    mSafeMoves = cncCheckBox(565, 50);
    addCncPart(*this, mSafeMoves);
    addCncPart(*this, homeLabel(10, 140, 270, "AutoHomeReversed"));
    addCncPart(*this, homeLabel(10, 170, 270, "SearchVelocity"));
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        const auto a = static_cast<size_t>(axis);
        // The position follows the column, not the axis number, so a missing axis leaves no gap:
        // the third column starts at 310 + 160 = 470 whichever axis it shows.
        const int32_t left = 310 + 80 * c;
        mLetters[a] = homeLabel(left, 110, 25, cncAxisKey(axis));
        mReversed[a] = cncCheckBox(left + 5, 140);
        mVelocity[a] = cncNumberBox(ScrRect(left - 10, 170, 60, 26, ScrRect::kOriginSize), EditBox::kWholeNumber, 3,
                                    kHomeFont, "0", "100");
        for (const CountPtr<Control>* part : {&mLetters[a], &mReversed[a], &mVelocity[a]})
            addCncPart(*this, *part);
    }
    // Must come last, because it writes into the boxes created above.
    load();
}

CncAutoHomeSetupWindow::~CncAutoHomeSetupWindow() = default;

Control* CncAutoHomeSetupWindow::reversedBox(int32_t axis) const { return homePart(mReversed, axis); }
Control* CncAutoHomeSetupWindow::velocityBox(int32_t axis) const { return homePart(mVelocity, axis); }
Control* CncAutoHomeSetupWindow::letter(int32_t axis) const { return homePart(mLetters, axis); }

void CncAutoHomeSetupWindow::save()
{
    acceptInput();
    gCncSettings.setEnableAutoHome(isCheckedBox(enableBox()));
    gCncSettings.setEnableSafeMoves(isCheckedBox(safeMovesBox()));
    const CncColumns columns = cncColumns();
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        gCncSettings.setAutoHomeDir(axis, isCheckedBox(reversedBox(axis)));
        int32_t velocity = 0;
        // The velocity is stored only if the box yields a number; otherwise the axis keeps its
        // earlier setting.
        if (typedLong(velocityBox(axis), velocity))
            gCncSettings.setAutoHomeVel(axis, velocity);
    }
}

void CncAutoHomeSetupWindow::load()
{
    acceptInput();
    clearChildFocus();
    const CncColumns columns = cncColumns();
    // Focus goes to the velocity box of the first column, after any old focus is cleared. With no
    // columns nothing receives it.
    if (columns.count > 0)
        if (Control* first = velocityBox(columns.axes[0]))
            first->setFocus(true);
    setCheckedBox(enableBox(), gCncSettings.getEnableAutoHome());
    setCheckedBox(safeMovesBox(), gCncSettings.getEnableSafeMoves());
    for (int32_t c = 0; c < columns.count; ++c) {
        const int32_t axis = columns.axes[c];
        setCheckedBox(reversedBox(axis), gCncSettings.getAutoHomeDir(axis));
        setBoxText(velocityBox(axis), QuickString(static_cast<long>(gCncSettings.getAutoHomeVel(axis))));
    }
    setDirty(true);
}

// If the page cannot be allocated, the non-throwing new gives null and the caller receives an
// empty handle instead of an exception.
CountPtr<Control> makeCncAutoHomePage() { return CountPtr<Control>(new (std::nothrow) CncAutoHomeSetupWindow); }
