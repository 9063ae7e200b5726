#pragma once
// The help window of the pad's question-mark button: what the unit is (model, software version,
// legal notice, the machine's functions) and the door to the setup centre. The first press of
// "Setup" explains what setup is, the second enters it, after the setup password when setup is
// locked. While the setup centre is open the window offers only "Ok". All its buttons run
// "AboutButton" with their id.

#include "string/String.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class MainHelpWindow : public ModalWindow {
public:
    static constexpr int16_t kExit = 1;

    MainHelpWindow();
    ~MainHelpWindow() override;

    void handleButton(int32_t id);
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;

    bool isSetupInfoShown() const { return mSetupInfoShown; }
    // "About KT #" with the model of the machine class in place of the first '#'.
    static String titleText();

private:
    bool setupEntryGranted();

    bool mSetupInfoShown = false;
};

// The help window is open; the open help window (null when none).
extern bool gHelpOpen;
extern MainHelpWindow* gHelpWindow;

// "Help": offers the test-data input while measuring, else opens the help window unless it is
// open already or a program runs. "AboutButton": the window's buttons, id in cell 0.
int32_t helpCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t aboutButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
