#pragma once
// The two pickers near the top of the screen's right half: RefWindow selects one of six
// reference symbols, ProjectionWindow the system projection (auto, none, XY, YZ, ZX). Each is a
// column of picture buttons that a toggling command opens on the desktop and closes again; a
// touch on a button executes the set command with the button's id, which stores the choice,
// closes the picker and raises the change event. The event's handler repaints the control of the
// picker's id (the drop-down button of the main screen) when the desktop holds one.
//
// Commands: "Prompt For Ref", "Set Ref", "Get Ref Bitmap", "Prompt For Projection",
// "Set Projection", "Get Projection Bitmap". Events: "Ref State Changed",
// "Projection State Changed".

#include <cstdint>

#include "ui/Window.h"

struct ScrBitmap;

constexpr int16_t WID_PROJECTION = 1008;
constexpr int16_t WID_REF = 1010;

// The selected reference symbol, 0 to 5 (1 at start); whether each picker is on the desktop.
extern int32_t gSelectedRef;
extern bool gRefWindowOpen;
extern bool gProjectionWindowOpen;

// What both pickers share: a white column with a black outline, closed by ENTER, FINISH,
// CANCEL or QUIT and by a touch that no button takes.
class SelectorWindow : public Window {
public:
    SelectorWindow(const ScrRect& rect, int16_t id);
    ~SelectorWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

protected:
    // Six or five buttons, top to bottom, each selecting its id.
    void addButtons(const int16_t* ids, int32_t count, const char* command);
    virtual ScrBitmap* pictureOf(int16_t id) const = 0;
    virtual void closeSelf() = 0;
};

class RefWindow : public SelectorWindow {
public:
    RefWindow();
    ~RefWindow() override;

protected:
    ScrBitmap* pictureOf(int16_t id) const override;
    void closeSelf() override;
};

class ProjectionWindow : public SelectorWindow {
public:
    ProjectionWindow();
    ~ProjectionWindow() override;

protected:
    ScrBitmap* pictureOf(int16_t id) const override;
    void closeSelf() override;
};

// The picture of a reference index (0 to 5) or a projection code (0 to 4); null outside.
ScrBitmap* refBitmap(int32_t index);
ScrBitmap* projectionBitmap(int32_t code);

void registerSelectorCommands();

// The handlers, for the library that registers them.
class ParamList;
int32_t promptForRefCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t setRefCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getRefBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t promptForProjectionCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t setProjectionCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getProjectionBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t onRefStateChangedEvent(ParamList& arguments, ParamList& registered);
int32_t onProjectionStateChangedEvent(ParamList& arguments, ParamList& registered);
