#pragma once
// The install window: two bar gauges of how much light the screen channel and the reference
// channel receive, from the live readings in the teach record, with their percentages below.
// ENTER, FINISH, CANCEL or QUIT closes it; every key counts as taken.

#include "ui/ModalWindow.h"

#include <cstdint>

struct MagOeData;

class OeInstallWindow : public ModalWindow {
public:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 400;
    // The gauges' frames within the window; their inside is one pixel in from the frame.
    static constexpr int32_t kGaugeTop = 50;
    static constexpr int32_t kGaugeBottom = 350;
    static constexpr int32_t kScreenGaugeLeft = 50;
    static constexpr int32_t kReferenceGaugeLeft = 250;
    static constexpr int32_t kGaugeWidth = 100;

    OeInstallWindow();
    ~OeInstallWindow() override;

    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;
    // The gauges and, when their values changed, the percentages, from the teach record.
    void paintDynamic();

    const String& screenPercentText() const;
    const String& referencePercentText() const;

private:
    void drawGauges(DeviceContext& context, int32_t left, int32_t top);

    CountPtr<Control> mScreenPercent;
    CountPtr<Control> mReferencePercent;
};

// The open install window, or null.
extern OeInstallWindow* gOeInstallWindow;
// The percentages shown last (-1 before the first).
extern int32_t gOeInstallShown[2];

// A channel's gauge from its pot and gain: the fill fraction 0..1 (1 the brightest) and the
// gauge offset R, the white rows above the colour.
struct OeGauge {
    double mFraction;
    int32_t mOffset;
    int32_t mPercent;
    uint16_t mColor;
};
OeGauge oeScreenGauge(const MagOeData& data);
OeGauge oeReferenceGauge(const MagOeData& data);
