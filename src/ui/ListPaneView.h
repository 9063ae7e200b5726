#pragma once
// The list pane as its rows paint it: whether the pane shows, whether it shows the program's
// steps in place of the features, and which row is current. The toolkit's own question, answered
// by the modules that own the list and its program cursor and installed by the wiring; until then
// no list shows.

#include <cstdint>

class ListPaneView {
public:
    virtual ~ListPaneView() = default;

    virtual bool isListShown() { return false; }
    virtual bool isProgramShown() { return false; }
    // The visible row (0 at the top) that holds the current feature, or the program cursor's step.
    virtual bool isCurrentFeatureRow(int32_t) { return false; }
    virtual bool isProgramCursorRow(int32_t) { return false; }
};

// The view in use; never null. The object is not owned; null puts the empty one back.
ListPaneView& listPaneView();
void setListPaneView(ListPaneView* view);
