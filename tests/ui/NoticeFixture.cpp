/*
 * Prepares each notice test: on top of the base fixture it registers the commands, loads the
 * language texts, installs recording links and a counting desktop client, and builds a new
 * desktop. Panel events pass through panelToHandlers, which can signal one failure ahead of a
 * touch.
 */
#include "NoticeFixture.h"

#include "clientex/HostShell.h"
#include "devices/InputEvents.h"

int32_t gSignalOnNextTouch = 0;

namespace {

int gNewPartRuns = 0;

void registerNoticeCommands()
{
    registerMessageBoxCommands();
    registerFailureCommands();
}

// A failure signalled on the next fresh press, then the press as usual.
void panelToHandlers(const HostEvent& event)
{
    // panelTouchDown() still gives the state before this event, so a touch that is merely held
    // does not count as a fresh press.
    if (event.kind == HostEvent::Touch && event.down && !panelTouchDown() && gSignalOnNextTouch != 0 &&
        gDesktop.isValid()) {
        gDesktop->signalFailure(gSignalOnNextTouch);
        gSignalOnNextTouch = 0;
    }
    panelToDesktop(event);
}

}  // namespace

void NoticeTest::SetUp()
{
    UiTest::SetUp();
    registerNoticeCommands();
    initializeLanguages(0);
    setUiLinks(&mNoticeLinks);
    shellParts().panelInput = panelToHandlers;
    gSignalOnNextTouch = 0;
    gNewPartRuns = 0;
    mNewPartsInstalled.emplace(&mNewParts, desktopClient, setDesktopClient);
    gFailureNotices.reset();
    gMessageBoxResult = 0;
    gDesktop = new DesktopWindow();
}

void NoticeTest::TearDown()
{
    // The counting client is uninstalled before the base fixture is torn down.
    mNewPartsInstalled.reset();
    UiTest::TearDown();
    gCurrentText = nullptr;
    gEnglishText = nullptr;
    gFailureNotices.reset();
    setMessageBoxFieldFactory(nullptr);
}

std::vector<std::string> NoticeTest::messages() const
{
    std::vector<std::string> out;
    for (const auto& text : mNoticeLinks.texts)
        if (text.multiline)
            out.push_back(text.text);
    return out;
}

void NoticeTest::NewParts::newPartAsked() { ++gNewPartRuns; }

int NoticeTest::newPartRuns() const { return gNewPartRuns; }
