/*
 * Gives setup pages their shared conversions between controls and stored settings, and keeps the
 * table that maps an item's text key to the function making its page. Questions about the page on
 * show and requests to leave setup are passed on to the frame's client.
 */
#include "screens/core/SetupPage.h"
#include "ui/SetupFrameClient.h"

#include "ui/ButtonFace.h"
#include "ui/EditBox.h"

#include <cstring>
#include <iterator>
#include <new>

bool gSetupLeaveAllowed = false;

namespace {

struct PageMaker {
    const char* key;
    SetupPageMaker maker;
};

// Room for a maker of every item of the list.
PageMaker gPageMakers[48] = {};

PageMaker* findMaker(const char* key)
{
    // Keys are compared by content, so a lookup may use a different pointer from the one
    // registered; a null key marks a free place.
    for (PageMaker& entry : gPageMakers)
        if (entry.key != nullptr && std::strcmp(entry.key, key) == 0)
            return &entry;
    return nullptr;
}

int32_t shownIndex(Control& choice) { return static_cast<int32_t>(choice.getValueText().toLong()); }

}  // namespace

SetupPage::SetupPage() : Window(ScrRect(165, 95, 799, 589), kId) {}

bool SetupPage::typedValue(Control& box, QuickString& text)
{
    auto* edit = dynamic_cast<EditBox*>(&box);
    if (edit != nullptr && edit->isValueType()) {
        const double value = edit->getValue();
        if (value == EditBox::kNoValue)
            return false;
        text = QuickString(value);
        return true;
    }
    text = box.getValueText();
    return text.length() > 0;
}

void SetupPage::showChoice(Control& choice, int32_t stored)
{
    // Going to 0 first means that a stored index the list refuses leaves the first entry showing,
    // not the previous choice.
    choice.setValueText(QuickString(0));
    choice.setValueText(QuickString(stored));
    choice.setDirty(true);
}

int32_t SetupPage::choiceToStore(Control& choice, int32_t stored)
{
    const int32_t shown = shownIndex(choice);
    // Only a shown 0 over a nonzero stored index is ambiguous. With three entries and 7 stored,
    // trying 7 is refused, so 7 is kept; with 2 stored, 2 is accepted, so the first entry was
    // really chosen and 0 is returned.
    if (shown != 0 || stored == 0)
        return shown;
    // Whether the stored index lies in the list: the choice takes only indexes of its list.
    choice.setValueText(QuickString(stored));
    const bool inList = shownIndex(choice) == stored;
    choice.setValueText(QuickString(shown));
    return inList ? shown : stored;
}

CountPtr<Control> setupPageLabel(const ScrRect& rect, const char* key, int32_t justification, int32_t fontSize)
{
    return CountPtr<Control>(new (std::nothrow)
                                 TextButtonIcon(rect, 0, "", nullptr, key, justification, fontSize, 0, 0xFFFF, nullptr,
                                                false, false, 0, nullptr, nullptr, false, false));
}

bool registerSetupPage(const char* itemKey, SetupPageMaker maker)
{
    if (itemKey == nullptr)
        return false;
    PageMaker* entry = findMaker(itemKey);
    // Taking off a key that has no maker counts as done and uses no place.
    if (entry == nullptr && maker == nullptr)
        return true;
    if (entry == nullptr)
        for (PageMaker& free : gPageMakers)
            if (free.key == nullptr) {
                entry = &free;
                break;
            }
    if (entry == nullptr)
        return false;
    // A null maker clears the key as well, which frees the place for another item.
    entry->key = maker != nullptr ? itemKey : nullptr;
    entry->maker = maker;
    return true;
}

SetupPageMaker setupPageMaker(const char* itemKey)
{
    const PageMaker* entry = itemKey != nullptr ? findMaker(itemKey) : nullptr;
    return entry != nullptr ? entry->maker : nullptr;
}

bool isShownSetupPage(const Control* page) { return page != nullptr && setupFrameClient().isShownPage(page); }

void leaveSetupCentre() { setupFrameClient().leaveSetup(); }
