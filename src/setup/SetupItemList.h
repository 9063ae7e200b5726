#pragma once
// The setup item list and the frame's two side panes. The list is built in one fixed order; each
// optional item is present by the machine configuration and the access level at the moment of
// the build, and only while its page is built. The list pane shows twelve rows of it with two
// scroll buttons; the title pane names the current item, or shows the waiting title message.

#include "ui/Window.h"

#include <cstdint>

class ParamList;

// The title pane (window id 1025, the main title's, so that title messages find it in setup).
class SetupTopLeftWindow : public Window {
public:
    static constexpr int16_t kId = 1025;

    SetupTopLeftWindow();
    ~SetupTopLeftWindow() override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// The list pane (window id 1004): the rows 100..111 and the scroll buttons; WIDE1 moves the
// selection one row down whatever page is on show.
class SetupLeftSideWindow : public Window {
public:
    static constexpr int16_t kId = 1004;
    static constexpr int32_t kRows = 12;

    SetupLeftSideWindow();
    ~SetupLeftSideWindow() override;
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// The item list for the configuration and the level of now, into gSetupItems (emptied first).
void buildSetupItems();

// "Select Setup Item" (short: row id), "Get Setup Item" (short: row id, pointer: String to fill;
// answers face colour, colour scheme, 0, 0), "Scroll Setup" and "Page Scroll Setup" (short: 0 up,
// else down). Each returns 1.
int32_t selectSetupItemCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getSetupItemCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t scrollSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t pageScrollSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
