/*
 * Builds a fresh set of global settings and texts for a test, with one window that holds the
 * boxes, and tears it down in a fixed order. Two ways of typing exist: press calls the key handler
 * at once, while script queues keys on the host for a modal loop that will run later. Drawn texts
 * are collected by the recording links and read back through takeLines and messageShown.
 */
#pragma once
// The toolkit fixture with what the entry boxes need besides: display settings, the texts they
// look up, the message boxes with their entry field, a full-screen window to hold the boxes,
// and panel keys as well as touches routed to the desktop, so scripted keys reach modal loops.

#include "UiFixture.h"

#include "clientex/HostShell.h"
#include "devices/InputEvents.h"
#include "misc/DisplaySettings.h"
#include "text/TextList.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxEntryField.h"
#include "ui/MessageBoxWindow.h"
#include "ui/Window.h"

#include <string>

class EntryTest : public UiTest {
protected:
    // The screen is at (66, 168) in the panel window.
    static constexpr int kPanelX = 66;
    static constexpr int kPanelY = 168;

    // The defaults describe a visible-text length box that is open to the operator; a null string
    // leaves out that query or limit.
    struct BoxSetup {
        int32_t type = EditBox::kLength;
        int16_t id = 1;
        ScrRect rect = ScrRect(100, 100, 299, 129);
        int32_t maxLength = 12;
        bool masked = false;
        bool tabFrame = false;
        int32_t level = 0;
        const char* alt = nullptr;
        const char* enabled = nullptr;
        bool disabled = false;
        bool allowBlank = false;
        const char* minimum = nullptr;
        const char* maximum = nullptr;
    };

    void SetUp() override
    {
        UiTest::SetUp();
        gDisplaySettings = new DisplaySettings();
        // Angles start in decimal degrees; a test that needs minutes and seconds switches this
        // itself.
        gDisplaySettings->setDms(false);
        gCurrentText = new TextList();
        gCurrentText->init();
        // With the limits 1 and 100 the message reads "The value must be from 1 to 100": the lower
        // limit replaces the # and the upper one is added at the end.
        gCurrentText->insert("BothValuesFailed", "The value must be from # to ");
        gCurrentText->insert("Ok", "Ok");
        gCurrentText->insert("Cancel", "Cancel");
        mWindow = new Window(ScrRect(0, 0, 799, 599), 2);
        // The counted pointer keeps the window alive for the whole test; mWindow is the plain
        // pointer for calling it.
        mWindowHeld = CountPtr<Control>(mWindow);
        gDesktop->addChild(mWindowHeld);
        registerMessageBoxCommands();
        registerMessageBoxEntryField();
    }

    void TearDown() override
    {
        // The field factory is global like the settings, so it is unhooked before the next test.
        // The settings and texts go last, after the base has torn down, and stay available until
        // then.
        setMessageBoxFieldFactory(nullptr);
        mWindow = nullptr;
        mWindowHeld = nullptr;
        UiTest::TearDown();
        gDisplaySettings = nullptr;
        gCurrentText = nullptr;
    }

    DisplaySettings& display() { return *gDisplaySettings; }

    // Added to the full-screen window; the window holds it.
    template <typename Box = EditBox>
    Box* addBox(const BoxSetup& s)
    {
        // The 12, 0, 0 after the tab frame flag are the same for all boxes made here. Clearing the
        // window's children ends the box's life, so the returned pointer must not be used after
        // that.
        Box* box = new Box(s.rect, s.id, s.type, s.maxLength, s.masked, s.tabFrame, 12, 0, 0, s.level, s.alt, s.enabled,
                           s.disabled, s.allowBlank, s.minimum, s.maximum);
        mWindow->addChild(CountPtr<Control>(box));
        return box;
    }
    EditBox* focusedBox(const BoxSetup& s)
    {
        EditBox* box = addBox(s);
        box->setFocus(true);
        return box;
    }

    // Keys through the desktop: digits, '.', '-', E(nter), F(inish), C(ancel), Q(uit).
    static int32_t keyCode(char c)
    {
        // Anything not listed is taken as a digit: '7' gives kKeyDigit0 + 7. Other letters would
        // give a meaningless code, so the strings may hold just the characters named above.
        switch (c) {
        case '.':
            return kKeyDecimalPoint;
        case '-':
            return kKeySign;
        case 'E':
            return kKeyEnter;
        case 'F':
            return kKeyFinish;
        case 'C':
            return kKeyCancel;
        case 'Q':
            return kKeyQuit;
        default:
            return kKeyDigit0 + (c - '0');
        }
    }
    static void press(const char* keys)
    {
        for (const char* p = keys; *p != '\0'; ++p)
            desktopKeyHandler(nullptr, keyCode(*p), 1);
    }
    // The same keys scripted on the panel's PC keyboard, for modal loops.
    void script(const char* keys)
    {
        // Maps to Windows virtual key codes: ENTER is Return, CANCEL is Backspace, QUIT is Escape,
        // and '7' gives 0x30 + 7 = 0x37.
        for (const char* p = keys; *p != '\0'; ++p) {
            int vk = 0;
            switch (*p) {
            case '.':
                vk = 0xBE;
                break;
            case '-':
                vk = 0xBD;
                break;
            case 'E':
                vk = 0x0D;
                break;
            case 'F':
                vk = 0x46;
                break;
            case 'C':
                vk = 0x08;
                break;
            case 'Q':
                vk = 0x1B;
                break;
            default:
                vk = 0x30 + (*p - '0');
                break;
            }
            mHost.keyDown(vk);
            // The pause separates one scripted key from the next.
            mHost.pause(60);
        }
    }
    void scriptClick(int screenX, int screenY)
    {
        mHost.pause(60);
        // The host clicks in the panel window, so the screen's place is added: (400, 350) becomes
        // (466, 518).
        mHost.click(kPanelX + screenX, kPanelY + screenY);
    }
    static void touch(int x, int y)
    {
        TouchSample sample;
        sample.x = x;
        sample.y = y;
        sample.down = true;
        sample.screen = true;
        desktopTouchHandler(nullptr, 0, &sample);
        // The same sample is sent again as a release, so one call is a full tap.
        sample.down = false;
        desktopTouchHandler(nullptr, 1, &sample);
    }

    // A QuickString may hold a null pointer, from which a std::string must not be built; it reads
    // as empty here.
    static std::string text(const QuickString& q) { return q.c_str() != nullptr ? q.c_str() : ""; }
    static std::string text(const String& s) { return text(QuickString(s)); }
    // The texts drawn as one line since the last call.
    std::vector<std::string> takeLines()
    {
        std::vector<std::string> out;
        for (const RecordingLinks::Text& t : mLinks.texts)
            if (!t.multiline)
                out.push_back(t.text);
        // Drops the multi-line texts as well, so messageShown has to be asked before this is
        // called.
        mLinks.texts.clear();
        return out;
    }
    bool messageShown(const std::string& message) const
    {
        // Compares the whole message, not a part of it, and skips texts drawn as one line.
        for (const RecordingLinks::Text& t : mLinks.texts)
            if (t.multiline && t.text == message)
                return true;
        return false;
    }

    Window* mWindow = nullptr;
    CountPtr<Control> mWindowHeld;
};
