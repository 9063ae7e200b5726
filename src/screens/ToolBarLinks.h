#pragma once
// What the tool bar and the extra menu ask of the modules above the screens: the laser pointer and
// the data output's sends. Until its module installs it, the defaults answer as if the module were
// absent and log once that they are not connected.

#include <cstdint>

class ExtraMenuLinks {
public:
    virtual ~ExtraMenuLinks() = default;

    // The modal window of a send prompt.
    virtual void runSendPromptWindow();
};

ExtraMenuLinks& extraMenuLinks();
// Not owned; null puts the defaults back.
void setExtraMenuLinks(ExtraMenuLinks* links);
