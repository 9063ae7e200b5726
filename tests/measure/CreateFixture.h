#pragma once
// The create windows on the fake host: the main window on the desktop, a fresh feature list, the
// construction table, the view events and "Restart Create Feature" on the bus. Keys are scripted
// before a window opens; while a window runs, the idle step records what each window showed when
// it appeared and answers every message box (its text is kept).

#include "ScreenFixture.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/MainLoopSteps.h"

#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "constructions/ConstructionManager.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "measure/CreateFeatureWindow.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemProjection.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "services/PartModel.h"
#include "services/ScopedService.h"
#include "support/ScreensListening.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

#include <optional>
#include <string>
#include <vector>

// What a create window showed when it first appeared.
struct ShownWindow {
    ScrRect rect;
    std::vector<double> values;  // its edit boxes in focus order
    std::vector<ScrRect> boxes;
    std::vector<int32_t> inkLeft;  // each box's first screen column unlike its fill, -1 for none
    int32_t focused = -1;          // index of the focused box
    int32_t radiusIndex = -1;      // the radius/diameter button, -1 without one
    std::string title;             // the title the title pane shows
    int32_t pointsEntered = -1;
    // Screen pixels at the left side of the radius button's frame, and the frame's own pixel
    // there; a pixel of the window's panel.
    uint16_t framePixel = 0;
    uint16_t frameArtPixel = 1;
    uint16_t panelPixel = 0;  // the measurement's point count
};

// The windows and message boxes shown since the test began.
extern std::vector<ShownWindow> gShownWindows;
extern std::vector<std::string> gBoxTexts;

class CreateTest : public ScreenTest {
protected:
    static constexpr int kFinish = 0x46;
    static constexpr int kQuit = 0x51;
    static constexpr int kEnter = 0x0D;
    static constexpr int kCancel = 0x08;
    static constexpr int kSign = 0x6D;

    void SetUp() override;
    void TearDown() override;

    void key(int virtualKey)
    {
        mHost.pause(60);
        mHost.keyDown(virtualKey);
    }
    // Digits and "." of a text, then ENTER.
    void typeEnter(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
            key(*c == '.' ? 0xBE : (*c == '-' ? kSign : *c));
        key(kEnter);
    }
    void touch(int x, int y)
    {
        mHost.pause(60);
        mHost.click(x + 66, y + 168);
    }
    // Begins the type's measurement in create mode, which opens its window, and runs what the
    // script leaves to the main loop (a window reopened by the restart).
    void create(int32_t typeCode);
    void runLoop()
    {
        // Queued events first: a reopened window takes the keys scripted for it.
        dispatch();
        while (!mHost.scriptDone() && mainLoopStep(true, false)) {
        }
        dispatch();
    }
    CountPtr<Feature> listed(int32_t index)
    {
        CountPtr<Feature> feature;
        gFeatureList->getAt(index, feature);
        return feature;
    }
    // A program being recorded, its name answered.
    void startRecording();

    int32_t mOldProjection = 0;
    bool mFull3D = false;
    bool mZAxis = true;
    std::optional<MainLoopSteps> mSteps;
    std::optional<ScopedService<PartModel>> mPartModelInstalled;
    // The screens hear the measurement and the video core as in the unit.
    std::optional<ScreensListening> mScreensListening;
    // The name a recording asks for.
    KeybdNameScope mTypist{"Created"};
};
