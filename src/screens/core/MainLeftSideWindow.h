#pragma once
// The left side of the main screen: the feature list with its DRO button, two scroll buttons
// under it and, while a feature is measured, the point-count pane above a shorter list. The main
// window switches the layout through setMode as its view mode changes.

#include "containers/CountPtr.h"
#include "ui/Window.h"

#include <cstdint>

// The feature list pane (window id 1023): rows that draw through "Get Feature Info" and select
// through "Select Feature", and the DRO button at the foot. The program and archive views cover
// it: then it takes no input and paints nothing.
class MainFeatListWindow : public Window {
public:
    explicit MainFeatListWindow(const ScrRect& rect);

    // The number of feature rows built.
    int32_t getMode() override { return mRows; }
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

private:
    int32_t mRows = 0;
};

class MainLeftSideWindow : public Window {
public:
    MainLeftSideWindow();

    // Only the low three bits of the mode word count: measuring (2) without creating (1) shows
    // the point count and the short list.
    void setMode(int32_t modeWord) override;
    int32_t getMode() override { return mLayout; }

    Control* pointCountPane() const { return mPointCount.isValid() ? &*mPointCount : nullptr; }
    Control* tallList() const { return mTallList.isValid() ? &*mTallList : nullptr; }
    Control* shortList() const { return mShortList.isValid() ? &*mShortList : nullptr; }

private:
    CountPtr<Control> mPointCount;
    CountPtr<Control> mTallList;
    CountPtr<Control> mShortList;
    int32_t mLayout = 0;
};
