#include "NoticeFixture.h"

#include "clientex/HostShell.h"
#include "devices/InputEvents.h"

int32_t gSignalOnNextTouch = 0;

namespace {

int gNewPartRuns = 0;
bool gTouchDown = false;

int32_t recordNewPart(ParamList&, ParamList&, ParamList&)
{
    ++gNewPartRuns;
    return 0;
}

void registerOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerMessageBoxCommands();
    registerFailureCommands();
    CMD_Register("New Part Event User", recordNewPart);
}

void panelToHandlers(const HostEvent& event)
{
    if (event.kind == HostEvent::KeyPress) {
        desktopKeyHandler(nullptr, event.key, 1);
        return;
    }
    if (event.kind != HostEvent::Touch)
        return;
    if (event.down && !gTouchDown && gSignalOnNextTouch != 0 && gDesktop.isValid()) {
        gDesktop->signalFailure(gSignalOnNextTouch);
        gSignalOnNextTouch = 0;
    }
    TouchSample sample;
    sample.x = event.x;
    sample.y = event.y;
    sample.z = 0;
    sample.down = event.down;
    sample.screen = true;
    int32_t kind = !event.down ? 1 : (gTouchDown ? 2 : 0);
    gTouchDown = event.down;
    desktopTouchHandler(nullptr, kind, &sample);
}

} // namespace

void NoticeTest::SetUp()
{
    UiTest::SetUp();
    registerOnce();
    initializeLanguages(0);
    setUiLinks(&mNoticeLinks);
    shellParts().panelInput = panelToHandlers;
    gTouchDown = false;
    gSignalOnNextTouch = 0;
    gNewPartRuns = 0;
    gFailureNotices.reset();
    gMessageBoxResult = 0;
    gLastFitStatus = 0;
    gDesktop = new DesktopWindow();
}

void NoticeTest::TearDown()
{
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

int NoticeTest::newPartRuns() const
{
    return gNewPartRuns;
}
