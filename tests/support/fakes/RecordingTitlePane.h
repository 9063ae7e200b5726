#pragma once
// The shared fake of the main screens' title pane: what is shown now, and every push (the key
// when a key is pushed), "pop" and "clear" in order. Installed while it lives.

#include "services/ScopedService.h"
#include "services/TitlePane.h"
#include "string/QuickString.h"

#include <string>
#include <vector>

class RecordingTitlePane : public TitlePane {
public:
    void pushMessage(const String& text) override
    {
        QuickString shown(text);
        push(shown.c_str() != nullptr ? shown.c_str() : "");
    }
    void pushKey(const char* key) override { push(key); }
    void clearMessages() override
    {
        ++clears;
        shown.clear();
        events.emplace_back("clear");
    }
    void popMessage() override
    {
        if (!shown.empty())
            shown.pop_back();
        events.emplace_back("pop");
    }

    std::vector<std::string> shown;   // the stack since the last clear
    std::vector<std::string> events;  // pushes, "pop" and "clear", in order
    int clears = 0;

private:
    void push(const std::string& text)
    {
        shown.push_back(text);
        events.push_back(text);
    }
    ScopedService<TitlePane> mInstalled{this, titlePane, setTitlePane};
};
