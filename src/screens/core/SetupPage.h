#pragma once
// What the modules below the setup centre share with it: the base of every setup page, the pages
// they add to the setup item list, and the two requests of their routines (is my page on show;
// leave setup for the main screen). The setup centre answers (services/Setup.h).
//
// A page is a window of the screen rectangle (165,95)-(799,589), never added to a parent, so its
// children take their origins from (165,95). The item list holds it; the frame passes it input,
// painting and persistence (save, load, acceptInput).

#include "containers/CountPtr.h"
#include "ui/Window.h"

#include <cstdint>

// Set by FINISH before the page saves; a page's save clears it to keep setup open.
extern bool gSetupLeaveAllowed;

class SetupPage : public Window {
public:
    static constexpr int16_t kId = 1007;

    SetupPage();

    // A value box's typed value as its setting's text; false when the box was emptied, and the
    // setting then keeps its value (an empty text of the text types, the blank value of the
    // number types).
    static bool typedValue(Control& box, QuickString& text);
    // A stored index as its choice shows it: one outside the choice's list shows the first entry.
    static void showChoice(Control& choice, int32_t stored);
    // The index to store: a stored index outside the list stays while the choice still shows the
    // first entry, so that a visit does not change it.
    static int32_t choiceToStore(Control& choice, int32_t stored);
};

// A page's label: a TextButtonIcon showing a text key, without press command.
CountPtr<Control> setupPageLabel(const ScrRect& rect, const char* key, int32_t justification, int32_t fontSize);

// The global pointer through which a page's named commands reach it, cleared by the page's end
// only while it names that page: a rebuild inside the page's own operation makes the new page
// (which sets the pointer) before the old one dies.
template <class Page>
void releasePagePointer(Page*& pointer, const Page* page)
{
    if (pointer == page)
        pointer = nullptr;
}

// The maker of a page that a module below the setup centre contributes to the item list, by the
// item's text key ("CncGeneral", "Zoom", ...). The list offers an item only while its page has a
// maker. Registering again replaces the maker; a null maker takes it off. False when the table
// is full. The key is kept, not copied: a literal.
using SetupPageMaker = CountPtr<Control> (*)();
bool registerSetupPage(const char* itemKey, SetupPageMaker maker);
SetupPageMaker setupPageMaker(const char* itemKey);

// Setup is active and the page is the current item's.
bool isShownSetupPage(const Control* page);
// For a routine that needs the main screen: FINISH to the frame, then setup is left even when
// the page refused. The routine comes back by executing "Setup".
void leaveSetupCentre();
