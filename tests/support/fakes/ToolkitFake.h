#pragma once
// The shared fake of the toolkit as the devices and the serial ports see it: the display switch
// as a flag with the switches recorded, and message boxes recorded (text, size, button set) and
// answered from a queue, else with `answer`. Installed while it lives.

#include "services/ScopedService.h"
#include "services/Toolkit.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ToolkitFake : public Toolkit {
public:
    struct Box {
        std::string text;
        int32_t width, height, buttons;
    };

    void displayOff() override
    {
        displayOn_ = false;
        switches.push_back("off");
    }
    void displayOn() override
    {
        displayOn_ = true;
        switches.push_back("on");
    }
    bool isDisplayOn() override { return displayOn_; }
    int32_t showMessageBox(const String& text, int32_t width, int32_t height, int32_t buttons) override
    {
        QuickString shown(text);
        boxes.push_back({shown.c_str() != nullptr ? shown.c_str() : "", width, height, buttons});
        // A box's own loop runs the main-loop steps while it is open.
        if (whileOpen)
            whileOpen();
        if (answers.empty())
            return answer;
        const int32_t next = answers.front();
        answers.erase(answers.begin());
        return next;
    }

    // The texts of the boxes shown, in order.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

    bool displayOn_ = true;
    std::vector<std::string> switches;
    std::vector<Box> boxes;
    std::vector<int32_t> answers;
    int32_t answer = 0;
    std::function<void()> whileOpen;

private:
    ScopedService<Toolkit> mInstalled{this, toolkit, setToolkit};
};
