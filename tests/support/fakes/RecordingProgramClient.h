#pragma once
// The program steps' client of the test programs with what the screens hear recorded: the title's
// prompts (by key) since they were last cleared, and the views shown in order, every other call
// going on as ProgramClientThroughServices sends it. Installed while it lives.

#include "programs/core/ProgramClient.h"
#include "services/ScopedService.h"
#include "support/fakes/ProgramClientThroughServices.h"

#include <string>
#include <vector>

class RecordingProgramClient : public ProgramClientThroughServices {
public:
    void showPrompt(const char* key) override { prompts.emplace_back(key != nullptr ? key : ""); }
    void clearPrompts() override { prompts.clear(); }
    void showView(int32_t mode) override { viewModes.push_back(mode); }

    std::vector<std::string> prompts;  // the keys since the last clear
    std::vector<int32_t> viewModes;

private:
    ScopedService<ProgramClient> mInstalled{this, programClient, setProgramClient};
};
