#pragma once
// The choice of report values of one feature that go out over the serial data output: five tabs
// (actual, nominal, deviation, limits, plus/minus), one row per value the feature has under the
// chosen tab (a right-aligned label and a check box), and a box that puts the label before each
// line. The selection window and the send prompt step both hold one; the tab buttons act on the
// current selection (gSendPromptSelection).

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "string/QuickStringPair.h"
#include "string/String.h"

#include <cstdint>

class Control;
class Feature;
class Window;

using SendCommands = DeQueue<CountPtr<String>>;

struct SendPromptRow {
    CountPtr<QuickStringPair> choice;
    CountPtr<Control> checkBox;
};

class SendPromptSelection {
public:
    static constexpr int32_t kModeCount = 5;
    static constexpr int32_t kFixedCount = 8;

    // Becomes the current selection.
    SendPromptSelection();
    // Clears the current selection when it is this one.
    ~SendPromptSelection();
    SendPromptSelection(const SendPromptSelection&) = delete;
    SendPromptSelection& operator=(const SendPromptSelection&) = delete;

    // Once: the owner whose children the selection manages, and whether it gets the sunken panel.
    void attach(Window* owner, bool panel);
    void buildChoices();
    void addChoice(int32_t mode, const String& label, const char* formula);

    void setFeature(const CountPtr<Feature>& feature);
    const CountPtr<Feature>& getFeature() const { return mFeature; }
    void setDataMode(int32_t mode) { mDataMode = mode; }
    int32_t getDataMode() const { return mDataMode; }
    void setSendLabels(bool on);
    bool getSendLabels() const;
    void setCommands(const SendCommands& commands) { mCommands = commands; }
    void collectCommands(SendCommands& out) const;
    bool hasCommand(const String& label) const;

    // Lays out the owner's children for the data mode and ticks the rows named by the commands,
    // which it then empties.
    void rebuild();
    // Each ticked row as one line on port 0; outside a run the send is recorded as a send prompt
    // step.
    void sendSelected();
    // The tab buttons: a new mode, laid out and painted at once.
    void selectDataMode(int32_t mode);
    // This selection is the one the tab buttons act on.
    void makeCurrent();

    uint32_t rowCount() const { return mRows.count(); }
    bool getRow(uint32_t index, SendPromptRow& out) const { return mRows.get(index, out); }
    uint32_t choiceCount(int32_t mode) const;

private:
    Window* mOwner = nullptr;
    int32_t mDataMode = 0;
    Array<CountPtr<QuickStringPair>> mChoices[kModeCount];
    CountPtr<Control> mFixed[kFixedCount];
    Array<SendPromptRow> mRows;
    SendCommands mCommands;
    CountPtr<Feature> mFeature;
    bool mPanel = false;
};

extern SendPromptSelection* gSendPromptSelection;

// The text of one value line, without the line end; false when the formula gives nothing for the
// feature or the line is empty.
bool formatSendLine(CountPtr<Feature>& feature, const QuickStringPair& choice, bool withLabel, char* line,
                    uint32_t size);
