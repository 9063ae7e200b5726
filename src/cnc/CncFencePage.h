#pragma once
// The software fence page: the machine's default fence (per CNC axis an enable, a maximum and a
// minimum in world stage coordinates) and, where video edge detection or the optical edge is
// enabled, the current magnification's fence with its use flag. Both fences can be taught from
// two machine positions (CncSoftFenceTeachSelectAxes). A save stores both sections and then sends
// the fence in force to the board once.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"
#include "ui/ModalWindow.h"

#include <array>
#include <cstdint>

class CncSoftwareFenceSetupWindow : public SetupPage {
public:
    // The ids of the buttons that run "SoftwareFenceButton".
    enum Button : int16_t { kDefaultTeach = 0, kMagTeach = 1, kCurrentMag = 2, kUseMagFence = 3 };
    // The two sections' controls per axis.
    struct Section {
        std::array<CountPtr<Control>, 4> enable;
        std::array<CountPtr<Control>, 4> max;
        std::array<CountPtr<Control>, 4> min;
    };

    CncSoftwareFenceSetupWindow();
    ~CncSoftwareFenceSetupWindow() override;

    void save() override;
    void load() override;
    // Shows and fills, or hides, the magnification section.
    void refreshMagFence();
    void handleButton(int16_t id);

    // The default (false) or the magnification (true) section; null for an axis without CNC.
    Control* enableBox(bool magFence, int32_t axis) const;
    Control* maxBox(bool magFence, int32_t axis) const;
    Control* minBox(bool magFence, int32_t axis) const;
    Control* part(const CountPtr<Control>& control) const { return control.isValid() ? &*control : nullptr; }
    Control* defaultHeading() const { return part(mDefaultHeading); }
    Control* magHeading() const { return part(mMagHeading); }
    Control* currentMagButton() const { return part(mCurrentMag); }
    Control* useMagFenceBox() const { return part(mUseMagFence); }
    Control* teachButton(bool magFence) const { return part(magFence ? mMagTeach : mDefaultTeach); }

private:
    bool hasMagSection() const;

    CountPtr<Control> mDefaultHeading;
    Section mDefault;
    CountPtr<Control> mMagHeading;
    CountPtr<Control> mCurrentMagLabel;
    CountPtr<Control> mCurrentMag;
    CountPtr<Control> mUseMagFenceLabel;
    CountPtr<Control> mUseMagFence;
    CountPtr<Control> mMagEnableLabel;
    CountPtr<Control> mMagMaxLabel;
    CountPtr<Control> mMagMinLabel;
    CountPtr<Control> mMagTeach;
    std::array<CountPtr<Control>, 4> mMagLetters;
    Section mMag;
    CountPtr<Control> mDefaultTeach;
};

// The page while one exists: the target of "SoftwareFenceButton".
extern CncSoftwareFenceSetupWindow* gSoftwareFenceSetupWindow;

// The window that chooses the axes to teach and then leads through the two positions: for every
// CNC axis the larger coordinate becomes the maximum, the smaller the minimum; only the marked
// axes are stored, in the default fence or in the current magnification's.
class CncSoftFenceTeachSelectAxes : public ModalWindow {
public:
    static constexpr int16_t kCancelId = 1;
    static constexpr int16_t kNextId = 2;

    explicit CncSoftFenceTeachSelectAxes(bool magFence);

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // The procedure, once the window has closed.
    void teach();

    Control* axisBox(int32_t axis) const;
    Control* nextButton() const { return mNext.isValid() ? &*mNext : nullptr; }
    Control* cancelButton() const { return mCancel.isValid() ? &*mCancel : nullptr; }

private:
    // The position read, logged "World Pos <n>: ..." and taken for every CNC axis.
    void takePosition(int32_t number, bool first);

    bool mMagnificationFence;
    std::array<double, 4> mTaughtMax{};
    std::array<double, 4> mTaughtMin{};
    std::array<CountPtr<Control>, 4> mAxisChecks;
    CountPtr<Control> mNext;
    CountPtr<Control> mCancel;
};

// Runs the selection window modally, added to the desktop, until it returns.
void runSoftFenceTeach(bool magFence);

class ParamList;
// "SoftwareFenceButton": argument 0 the button's id; returns 0.
int32_t softwareFenceButtonCommand(ParamList& input, ParamList& output, ParamList& registered);

CountPtr<Control> makeCncSoftwareFencePage();
