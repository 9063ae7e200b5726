#pragma once
// The operator's own bar of shortcut icons, shown in the bottom area while the user tab is
// current. It shows one page at a time; each icon type stands for an operation of another module
// (send a value, switch a CNC option, go to a position, focus, jog, change the angle format ...).
// An icon that needs hardware the machine lacks keeps its slot but shows and does nothing. The
// pages live in the settings image (section 12); the configurator edits them and saves on close.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "ui/Window.h"

#include <cstdint>

struct ScrBitmap;

class ExtraMenu : public Window {
public:
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kSeparator = 1;
    static constexpr int32_t kLastType = 28;
    static constexpr uint16_t kSeparatorColour = 6342;
    // A settings image from outside may hold any counts: no more than these are read.
    static constexpr uint32_t kMaxPages = 64;
    static constexpr uint32_t kMaxIcons = 64;

    ExtraMenu();
    ExtraMenu(const ExtraMenu&) = delete;
    ExtraMenu& operator=(const ExtraMenu&) = delete;
    ~ExtraMenu() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void save() override;
    void load() override;

    // The bitmap of an icon type; null for the empty slot, the separator, unknown types and types
    // this machine cannot use. Two-state icons pick their look from the state at each call.
    static ScrBitmap* getIconBitmap(int32_t type);
    // The look a two-state icon lists first (the other icons' only look), for the configurator.
    static ScrBitmap* getFirstLookBitmap(int32_t type);

    // Editing and paging; each repaints the menu at once when it changed something.
    void addIcon(int32_t type);
    void removeLastIcon();
    void nextPage(bool allowNewPage);
    void previousPage(bool allowNewPage);

    // A page of the given types after the others, as the configurator would fill it, not drawn:
    // a ready-made machine's settings writer fills the menu before any screen exists.
    void appendPage(const int32_t* types, uint32_t count);

    uint32_t pageCount() const { return mPages.count(); }
    int32_t currentPage() const { return mCurrentPage; }
    // The icon types of a page; empty for a page that does not exist.
    Array<int32_t> page(uint32_t index) const;
    bool isUserUpdated() const { return mUserUpdated; }

private:
    using Page = Array<int32_t>;

    bool currentPageOf(CountPtr<Page>& out) const;
    void carryOut(int32_t type);
    void repaintNow();

    Array<CountPtr<Page>> mPages;
    int32_t mCurrentPage = 0;
    uint32_t mIconSpacing = 80;
    bool mUserUpdated = false;
    int32_t mLastPressed = 0;
};

// The one extra menu, made with the main window; extraMenu() is it as an ExtraMenu, or null.
extern CountPtr<Control> gExtraMenu;
ExtraMenu* extraMenu();
// Paints the extra menu at once when it is shown: setup closed and the user tab current.
void repaintExtraMenu();
