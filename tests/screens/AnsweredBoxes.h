#pragma once
// Message boxes answered from the main loop's idle tick while they run: each box that opens is
// recorded (its text, button set, what the title pane and the desktop showed meanwhile) and
// answered with the next scripted answer, or with the default once the script is used up.

#include "misc/TimerCmdList.h"
#include "screens/core/MainTopLeftWindow.h"
#include "support/fakes/MainLoopSteps.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

struct AskedBox {
    std::string text;
    int32_t buttonSet;
    int32_t titleMessages;
    Control* belowBox;  // the desktop's child under the box
    std::string entry;  // the entry field's initial text (set 3)
    int32_t kind = 0;
};

class AnsweredBoxes {
public:
    void install()
    {
        sActive = this;
        mSteps.emplace();
        addIdleCallback(answer, nullptr);
    }
    void uninstall()
    {
        removeIdleCallback(answer);
        mSteps.reset();
        sActive = nullptr;
    }

    std::vector<AskedBox> asked;
    std::deque<int32_t> script;
    int32_t fallback = MessageBoxWindow::kAnswerNo;
    // The text a box with an entry field answers with (Ok).
    std::string entryText;

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const AskedBox& box : asked)
            out.push_back(box.text);
        return out;
    }

private:
    static std::string narrow(const String& text)
    {
        std::string out;
        for (uint32_t i = 0; i < text.length(); ++i)
            out += static_cast<char>(text[i]);
        return out;
    }

    static void answer(void*)
    {
        MessageBoxWindow* box = MessageBoxWindow::innermost();
        if (box == nullptr || !box->isRunning() || sActive == nullptr)
            return;
        AnsweredBoxes& self = *sActive;
        AskedBox seen{narrow(box->getMessageText()), box->getButtonSet(), titleMessageCount(), nullptr, ""};
        if (String* entry = box->getEditResult())
            seen.entry = narrow(*entry);
        seen.kind = box->getKind();
        ControlList* children = gDesktop.isValid() ? gDesktop->getChildren() : nullptr;
        if (children != nullptr && children->count() >= 2) {
            CountPtr<Control> under;
            if (children->getPos(children->prevPos(children->lastPos()), under))
                seen.belowBox = &*under;
        }
        self.asked.push_back(seen);
        int32_t reply = self.fallback;
        if (!self.script.empty()) {
            reply = self.script.front();
            self.script.pop_front();
        }
        if (reply == MessageBoxWindow::kAnswerOk && box->getEditResult() != nullptr)
            *box->getEditResult() = self.entryText.c_str();
        box->setAnswer(reply);
        box->close(false);
    }

    std::optional<MainLoopSteps> mSteps;
    static inline AnsweredBoxes* sActive = nullptr;
};
