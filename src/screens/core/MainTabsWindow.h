#pragma once
// The strip of main tabs between the centre area and the bottom bar. The machine configuration
// decides which tab kinds exist; positions are dense, left to right from the strip's right end.
// The current tab decides what the bottom bar shows and what the tool-bar buttons mean.
//
// The tabs are not children: the strip paints them itself, the selected one last so that it lies
// over its neighbours, and routes a touch to the tab under the finger or the nearest one. A tab's
// press runs "Select Main Tab" with its position; the strip only moves the selected look.

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "containers/Stack.h"
#include "ui/ButtonControl.h"
#include "ui/Window.h"

#include <cstdint>

class ParamList;

// One main tab: its text comes from a named command at every paint.
class Tab : public ButtonControl {
public:
    Tab(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand, bool selected,
        bool recordingHighlight);
    ~Tab() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected) { mSelected = selected; }
    bool hasRecordingHighlight() const { return mRecordingHighlight; }

private:
    QuickString mTextCommand;
    bool mSelected;
    bool mRecordingHighlight;
};

class MainTabsWindow : public Window {
public:
    static constexpr int32_t kMaxTabs = 5;
    static constexpr int16_t kTabWidth = 125;
    static constexpr int16_t kTabStep = 110;

    MainTabsWindow();
    ~MainTabsWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Never consumes the touch, so the pane under the strip still sees it.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;

    // Selects the tab of that kind; with notify, runs "Select Main Tab" as a selection by the
    // program. A kind without a tab does nothing.
    void selectTab(int16_t kind, bool notify);
    // Adds or removes the light tab after the lamp settings changed.
    void updateLightTab();

    int32_t tabCount() const { return mTabs.count(); }
    // The tab at that place in the list, or null.
    Tab* tabAt(int32_t index);

private:
    void appendTab(int16_t x, int16_t position);

    DeQueue<CountPtr<Tab>> mTabs;
};

// The tab kind at each position 0-4 (5: no tab there), the number of tabs built, the position of
// the current tab, the light tab's face (0 lights, 1 image) and the measure tab's feature set
// (0 the two-dimensional set, else the three-dimensional one).
extern int16_t gMainTabKinds[MainTabsWindow::kMaxTabs];
extern int32_t gMainTabCount;
extern int16_t gCurrentMainTab;
extern int16_t gLightTabFace;
extern int16_t gMeasureTab3D;
// The strip of the main window, or null before it is built.
extern MainTabsWindow* gMainTabs;

// The first position whose kind is the given one; 5 when there is none.
int16_t tabIndexOfKind(int16_t kind);
// The kind of the current tab; 5 when there is none.
int16_t currentMainTabKind();

// "Select Main Tab" (short: position, bit 0x100 set for a selection by the program), "Get Tab Name"
// (short position, pointer to a String) and the handler of "Main Active Tab Changed Event".
int32_t selectMainTabCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getTabNameCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t mainActiveTabChangedEvent(ParamList& arguments, ParamList& registered);
