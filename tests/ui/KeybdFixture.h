#pragma once
// The toolkit fixture with the on-screen keyboard: its commands registered, the panel's keys
// handed to the desktop as well as its touches, a key click that can be heard, the two archive
// title texts, and recording stand-ins for the archive's text-edit commands.
//
// Places are screen pixels; the keyboard covers the screen, so its frame is the screen's.

#include "UiFixture.h"

#include "clientex/HostShell.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "text/TextList.h"
#include "ui/KeybdKeys.h"
#include "ui/MainKeybdWindow.h"

#include <functional>
#include <string>
#include <vector>

struct KeybdTones : Beeper {
    int clicks = 0;
    void beep(uint32_t hertz, uint32_t, int32_t) override
    {
        if (hertz == 880)
            ++clicks;
    }
};

// A target that records what the keyboard hands it.
class TextTarget : public Control {
public:
    TextTarget() : Control(ScrRect(0, 0, 10, 10), 42) {}
    void setText(const String& text) override { received.push_back(QuickString(text).c_str()); }
    std::vector<std::string> received;
};

inline std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i] & 0xFF);
    return out;
}

inline std::vector<CommandCall>& archiveCalls()
{
    static std::vector<CommandCall> calls;
    return calls;
}

// Run by the recording "VA Handle Text Edit Press" after it records, when set.
inline std::function<void()>& archivePressHook()
{
    static std::function<void()> hook;
    return hook;
}

class KeybdTest : public UiTest {
protected:
    static constexpr int kPanelX = 66;
    static constexpr int kPanelY = 168;

    void SetUp() override
    {
        UiTest::SetUp();
        registerCommands();
        mOldAudio = gAudioDevice;
        gAudioDevice = &mAudio;
        mAudio.setBeeper(&mTones);
        mAudio.setEnabled(true);
        gSetupSettings->setVolume(50);
        mOldCurrent = gCurrentText;
        gCurrentText = new TextList();
        gCurrentText->init();
        gCurrentText->insert("TextBox", "Text Box");
        gCurrentText->insert("FeatureData", "Feature Data");
        archiveCalls().clear();
        archivePressHook() = nullptr;
        gKeybdAccepted = 0;
    }

    void TearDown() override
    {
        if (MainKeybdWindow* open = openKeyboard())
            open->close(false);
        gKeybdWindow = nullptr;
        gKeybdTextField = nullptr;
        gCurrentText = mOldCurrent;
        gAudioDevice = mOldAudio;
        UiTest::TearDown();
    }

    // A keyboard put on the desktop as "Keybd" does, without its loop, for input by hand.
    // The option buttons run the archive's commands, as the archive opens it.
    MainKeybdWindow* open(String* text, uint32_t maxLength = 0, bool numberPad = false, String* title = nullptr,
                          bool multiLine = false, bool allowEmpty = false, bool masked = false,
                          Control* target = nullptr)
    {
        auto* keyboard = new MainKeybdWindow(text, masked, multiLine, maxLength, target, allowEmpty, numberPad,
                                             title != nullptr ? title : &mNoTitle, false, "VA Handle Text Edit Press",
                                             "Get VA Text Edit Bitmap");
        gKeybdWindow = CountPtr<Control>(keyboard);
        gDesktop->addChild(gKeybdWindow);
        return keyboard;
    }

    // The centre of letter key j.
    static ScrPoint letterKey(int j, bool numberPad = false)
    {
        int xk = (numberPad ? 15 : 120) + 7;
        int y1 = 270;
        int x, y;
        if (j < 10) {
            x = xk + 55 * j;
            y = y1;
        } else if (j < 19) {
            x = xk + 25 + 55 * (j - 10);
            y = y1 + 55;
        } else if (j < 29) {
            x = xk + 55 * (j - 19);
            y = y1 + 110;
        } else {
            x = xk + 55 * (j - 29);
            y = y1 + 165;
        }
        return ScrPoint(static_cast<int16_t>(x + 25), static_cast<int16_t>(y + 25));
    }
    static ScrPoint spaceKey(bool numberPad = false) { return ScrPoint((numberPad ? 15 : 120) + 7 + 165 + 100, 460); }
    // Mode key thirds: 0 "abc", 1 "sym", 2 "int'l".
    static ScrPoint modeThird(int i, bool numberPad = false)
    {
        return ScrPoint(static_cast<int16_t>((numberPad ? 15 : 120) + 7 + 385 + 51 * i + 26), 460);
    }

    // A press and a release through the desktop's handler.
    static void touch(ScrPoint p)
    {
        TouchSample sample;
        sample.x = p.getX();
        sample.y = p.getY();
        sample.down = true;
        sample.screen = true;
        desktopTouchHandler(nullptr, 0, &sample);
        sample.down = false;
        desktopTouchHandler(nullptr, 1, &sample);
    }
    static void key(int32_t code) { desktopKeyHandler(nullptr, code, 1); }

    // Script entries for the modal loop.
    void tap(ScrPoint p)
    {
        mHost.pause(60);
        mHost.click(p.getX() + kPanelX, p.getY() + kPanelY);
    }
    void hardKey(int virtualKey)
    {
        mHost.pause(60);
        mHost.keyDown(virtualKey);
    }

    struct Args {
        String* text = nullptr;
        int32_t masked = 0;
        int32_t multiLine = 0;
        int32_t maxLength = 0;
        Control* target = nullptr;
        int32_t allowEmpty = 0;
        int32_t numberPad = 0;
        String* title = nullptr;
        int32_t wordList = 0;
        // The option buttons' commands, handed on only when set.
        const char* optionPress = nullptr;
        const char* optionBitmap = nullptr;
    };
    // Executes "Keybd" as its callers do; the answer of output cell 0.
    static int32_t runKeybd(const Args& a)
    {
        ParamList input;
        input.setPointer(0, a.text);
        input.setLong(1, a.masked);
        input.setLong(2, a.multiLine);
        input.setLong(3, a.maxLength);
        input.setPointer(4, a.target);
        input.setLong(5, a.allowEmpty);
        input.setLong(6, a.numberPad);
        input.setPointer(7, a.title);
        input.setLong(8, a.wordList);
        if (a.optionBitmap != nullptr) {
            input.setPointer(9, a.optionPress);
            input.setPointer(10, a.optionBitmap);
        }
        ParamList output;
        output.setLong(0, -1);
        EXPECT_EQ(CMD_Execute("Keybd", input, output), 0);
        int32_t accepted = -1;
        output.getLong(0, accepted);
        return accepted;
    }

    KeybdTones mTones;
    AudioDevice mAudio;
    AudioDevice* mOldAudio = nullptr;
    CountPtr<TextList> mOldCurrent;
    String mNoTitle;

private:
    static int32_t recordArchive(ParamList& input, ParamList& output, ParamList& registered)
    {
        int32_t which = 0;
        registered.getInt(0, which);
        int16_t id = -1;
        if (input.count() > 0)
            input.getShort(0, id);
        archiveCalls().push_back({which == 0 ? "VA Handle Text Edit Press" : "Get VA Text Edit Bitmap", id});
        if (which == 1) {
            output.setLong(0, 0);
            output.setPointer(1, "");
        } else if (archivePressHook()) {
            std::function<void()> hook = archivePressHook();
            archivePressHook() = nullptr;
            hook();
        }
        return 0;
    }

    static void registerCommands()
    {
        registerKeybdCommands();
        ParamList press;
        press.setInt(0, 0);
        CMD_Register("VA Handle Text Edit Press", recordArchive, press);
        ParamList bitmap;
        bitmap.setInt(0, 1);
        CMD_Register("Get VA Text Edit Bitmap", recordArchive, bitmap);
    }
};
