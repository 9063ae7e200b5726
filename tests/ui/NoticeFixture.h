#pragma once
// The toolkit fixture with the message-box commands registered, the English texts loaded, keys
// and touches of the fake panel routed to the desktop handlers.

#include "UiFixture.h"

#include "services/ScopedService.h"
#include "text/LanguageStartup.h"
#include "text/TextList.h"
#include "ui/DesktopClient.h"
#include "ui/FailureNotices.h"
#include "ui/FillControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/TimedWindow.h"

#include <optional>
#include <string>

// The panel keys the notices answer.
enum NoticeKey : int32_t { kPrint = 3, kDigit1 = 5, kEnter = 16, kFinish = 17, kCancel = 18, kQuit = 19, kPower = 20 };

using NoticeLinks = RecordingLinks;

class NoticeTest : public UiTest {
protected:
    // The screen is at (66, 168) in the panel window.
    static constexpr int kScreenLeft = 66;
    static constexpr int kScreenTop = 168;
    static constexpr uint16_t kMainColor = 0x1111;

    void SetUp() override;
    void TearDown() override;

    // A full-screen main window below everything.
    void addMainWindow()
    {
        gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 1, kMainColor, kMainColor)));
    }
    // Scripted panel input at screen coordinates.
    void clickAt(int x, int y)
    {
        mHost.pause(100);
        mHost.click(kScreenLeft + x, kScreenTop + y);
    }
    static void pressKey(int32_t key) { desktopKeyHandler(nullptr, key, 1); }
    static std::string english(const char* key) { return QuickString(gCurrentText->getText(key)).c_str(); }
    // The multiline texts drawn so far.
    std::vector<std::string> messages() const;
    int newPartRuns() const;

    // Counts the new parts the power key's window asks for.
    struct NewParts : DesktopClient {
        void newPartAsked() override;
    };

    NoticeLinks mNoticeLinks;
    NewParts mNewParts;
    std::optional<ScopedService<DesktopClient>> mNewPartsInstalled;
};

// Set before a scripted touch: the panel signals this failure kind just before it hands the
// touch on (so it arrives while a box is open).
extern int32_t gSignalOnNextTouch;
