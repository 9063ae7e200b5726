#pragma once
// The datum's client of the test programs with what the screens hear recorded: the frames
// installed (the side pane shows each) and the title's prompt, every other call going on as
// DatumClientThroughServices sends it. Installed while it lives.

#include "geometry/windows/DatumClient.h"
#include "services/ScopedService.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "support/fakes/DatumClientThroughServices.h"

#include <string>
#include <vector>

class RecordingDatumClient : public DatumClientThroughServices {
public:
    void frameInstalled() override
    {
        DatumClientThroughServices::frameInstalled();
        ++framesInstalled;
    }
    // A prompt replaces what the title showed.
    void showPrompt(const String& text) override
    {
        QuickString prompt(text);
        shown.assign(1, prompt.c_str() != nullptr ? prompt.c_str() : "");
    }
    void clearPrompts() override { shown.clear(); }

    int framesInstalled = 0;
    std::vector<std::string> shown;  // the title's prompt, empty when cleared

private:
    ScopedService<DatumClient> mInstalled{this, datumClient, setDatumClient};
};
