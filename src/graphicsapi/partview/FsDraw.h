#pragma once
// The part-view drawer of the screen. It draws through a screen context and remembers every
// pixel it set, in order, so that the next drawing restores exactly those pixels to the view's
// background instead of repainting the pane. While its context draws on the virtual layer (the
// printed copy of the view) nothing is erased and the remembered pixels stay for the screen.
//
// Pixels further than kViewMargin outside the drawing rectangle are dropped: the rectangle is the
// pane inset by that margin, and a point stamp or a magnified deviation line reaching beyond it
// must neither draw over the neighbouring panes nor be "restored" there later.

#include "containers/DeQueue.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/partview/Draw.h"

#include <cstdint>

struct ViewPixel {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ViewPixel&) const = default;
};

class FsDraw : public Draw {
public:
    static constexpr int32_t kViewMargin = 10;

    FsDraw() = default;
    ~FsDraw() override = default;

    void plot(int32_t x, int32_t y, uint16_t color) override;
    void erase(int32_t x, int32_t y) override;
    void eraseAll() override;

    ScrContext& getContext() { return mContext; }
    const DeQueue<ViewPixel>& getTouched() const { return mTouched; }

private:
    bool insidePane(int32_t x, int32_t y) const;

    ScrContext mContext;
    DeQueue<ViewPixel> mTouched;
};

extern FsDraw gFsDraw;
