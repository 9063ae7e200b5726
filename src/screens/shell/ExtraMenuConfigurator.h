#pragma once
// The modal window in which the operator fills the extra menu's pages: a grid of the empty slot,
// the separator and every icon the machine can use, and buttons to turn pages, remove the last
// icon and close. A touch on a cell appends its type to the page shown below the window at once;
// the menu is written to the settings image when the window goes.

#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class ExtraMenuConfigurator : public ModalWindow {
public:
    static constexpr int32_t kTypeCount = 29;

    ExtraMenuConfigurator();
    ~ExtraMenuConfigurator() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    uint32_t rowHeight() const { return mRowHeight; }
    uint32_t columnWidth() const { return mColumnWidth; }

private:
    uint32_t mRows = 6;
    uint32_t mColumns = 8;
    uint32_t mRowHeight = 0;
    uint32_t mColumnWidth = 0;
    uint32_t mGridTop = 60;
    uint32_t mGridLeft = 80;
    bool mShown[kTypeCount] = {};
};

// The open configurator; null when none is open. Not owned.
extern ExtraMenuConfigurator* gExtraMenuConfigurator;

// Commands: (input, output, registered).
int32_t configureExtraMenuCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t emiConfigButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
