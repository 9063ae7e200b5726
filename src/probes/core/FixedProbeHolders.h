#pragma once
// The holders whose styli do not move: a star of five tips, a single stylus, the zero-radius
// stylus of two-dimensional machines, a friction probe and the crosshair used as a probe. Only the
// star tells its tips apart from a touch on the qualification sphere.

#include "probes/core/ProbeHolder.h"

class StarProbeHolder : public ProbeHolder {
public:
    StarProbeHolder() { StarProbeHolder::createDefaultTips(); }
    void getTypeName(String& out) override { out = "StarProbeHolder"; }
    void createDefaultTips() override;
    // The star picture with the marker on the current tip; a touch on a tip's ball selects it.
    void drawSelector(DeviceContext& context, int16_t x, int16_t y, int32_t, int32_t page) override;
    bool touchSelector(const ScrPoint& point, int32_t, int32_t page) override;
    // The tip whose centre stood beside, below or behind the top of the sphere.
    void selectTipFromPoint(const ProbedPt& point) override;
};

// A holder of one tip: its properties page whatever page is asked for, under one tab.
class OneTipProbeHolder : public ProbeHolder {
public:
    void showPage(Window& window, int32_t page) override;
    void drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t) override;
    bool hasTipSelector() override { return false; }
};

class SingleProbeHolder : public OneTipProbeHolder {
public:
    SingleProbeHolder() { SingleProbeHolder::createDefaultTips(); }
    void getTypeName(String& out) override { out = "SingleProbeHolder"; }
    void createDefaultTips() override;
};

class ZeroProbeHolder : public ProbeHolder {
public:
    ZeroProbeHolder() { ZeroProbeHolder::createDefaultTips(); }
    void getTypeName(String& out) override { out = "ZeroProbeHolder"; }
    void createDefaultTips() override;
};

class FrictionProbeHolder : public OneTipProbeHolder {
public:
    FrictionProbeHolder() { FrictionProbeHolder::createDefaultTips(); }
    void getTypeName(String& out) override { out = "FrictionProbeHolder"; }
    void createDefaultTips() override;
    // Whatever was stored, the friction probe starts with its default tip.
    void prepare() override { createDefaultTips(); }
};

class CrosshairProbeHolder : public ProbeHolder {
public:
    CrosshairProbeHolder();
    void getTypeName(String& out) override { out = "CrosshairProbeHolder"; }
    void createDefaultTips() override;
    // No properties: the window is only cleared, and the panel says so.
    void showPage(Window& window, int32_t) override { rebuild(window, nullptr); }
    void drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t) override;
    bool hasTipSelector() override { return false; }
};
