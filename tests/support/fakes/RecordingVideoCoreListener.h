#pragma once
// The shared fake of the screens as the video core tells them: every event in order (a prompt as
// "prompt <text>", then "withdraw", "clear", "magnification", "point count", "laser pointer",
// "height point" and "chooser <labels> <current> <command>"), the prompts showing now, and the
// height point's answer. Installed while it lives.

#include "containers/Array.h"
#include "services/ScopedService.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "video/core/VideoCoreListener.h"

#include <string>
#include <vector>

class RecordingVideoCoreListener : public VideoCoreListener {
public:
    void promptShown(const String& text) override
    {
        QuickString shownText(text);
        const std::string prompt = shownText.c_str() != nullptr ? shownText.c_str() : "";
        shown.push_back(prompt);
        events.push_back("prompt " + prompt);
    }
    void promptWithdrawn() override
    {
        if (!shown.empty())
            shown.pop_back();
        events.emplace_back("withdraw");
    }
    void promptsCleared() override
    {
        shown.clear();
        events.emplace_back("clear");
    }
    void magnificationChanged() override { events.emplace_back("magnification"); }
    void pointCountChanged() override { events.emplace_back("point count"); }
    void laserPointerChanged() override { events.emplace_back("laser pointer"); }
    bool enterHeightPoint() override
    {
        events.emplace_back("height point");
        return heightPointEntered;
    }
    void chooseMagnification(Array<CountPtr<String>>& labels, int32_t current, const char* command) override
    {
        events.push_back("chooser " + std::to_string(labels.count()) + " " + std::to_string(current) + " " +
                         (command != nullptr ? command : ""));
    }

    // The answer.
    bool heightPointEntered = false;
    // The calls.
    std::vector<std::string> shown;   // the prompts since the last clear
    std::vector<std::string> events;  // in order

private:
    ScopedService<VideoCoreListener> mInstalled{this, videoCoreListener, setVideoCoreListener};
};
