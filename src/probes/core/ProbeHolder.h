#pragma once
// A probe holder: the touch-probe head of a three-dimensional machine with the tips (styli) it
// carries. The first tip of the list is the current one; making a tip current moves it to the
// front, so the list is also the order of recent use, and saving and loading keep it. A touch on
// the qualification sphere announces a tip change (the teaching flag); the next touch either
// teaches the same tip again (the sphere once more) or selects the tip that touched.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPt.h"
#include "graphicsapi/core/Forward.h"
#include "string/String.h"
#include "ui/Control.h"

class Window;

// The page the Teach Probe window shows: 0 the tip selector, 1 the tip's properties.
extern int32_t gProbeWindowPage;

class ProbeHolder {
public:
    // More stored tips than any head carries: the count is refused.
    static constexpr int32_t kMaxTips = 1024;

    ProbeHolder() = default;
    virtual ~ProbeHolder() = default;
    ProbeHolder(const ProbeHolder&) = delete;
    ProbeHolder& operator=(const ProbeHolder&) = delete;

    // The class name the manager stores; empty for the base.
    virtual void getTypeName(String& out);
    // The Teach Probe window's pages (0 selector, 1 properties): the window's children replaced.
    virtual void showPage(Window& window, int32_t page);
    virtual void buildSelectorPage(Window&) {}
    // The current tip's offset, diameter and form in edit boxes, with the teach, locate and
    // reset buttons.
    virtual void buildPropertiesPage(Window& window);
    // The panel below the tabs and the two tabs "TabProbe1", "TabProbe2".
    virtual void drawPageTabs(DeviceContext& context, const ScrRect& area, int32_t);
    virtual void drawSelector(DeviceContext&, int16_t, int16_t, int32_t, int32_t) {}
    virtual bool touchSelector(const ScrPoint&, int32_t, int32_t) { return false; }
    // The properties page's boxes into the current tip.
    virtual void applyProperties();
    virtual void createDefaultTips() {}
    // Once, after the manager has made and loaded its holders.
    virtual void prepare() {}
    // The current tip's display name, at most 8 characters, centred over 55 pixels 15 below the pen.
    virtual void drawTipLabel(DeviceContext& context, int32_t x, int32_t y);
    virtual bool hasTipSelector() { return true; }
    // The probed points of the touch probe before they are measured with: true when the point was
    // used here (a tip change) and must not be measured with.
    virtual bool handleProbePoint(const ProbedPt& point);
    // The point (world coordinates) lies within "mProbeAutoSensingDistance" of the sphere surface.
    virtual bool isNearQualificationSphere(const ProbedPt& point, double& distance);
    // After a tip change: the base cannot tell tips apart and teaches the current one again.
    virtual void selectTipFromPoint(const ProbedPt& point);
    // The stored tips of that holder index replace the list; false when a tip did not load
    // (those that loaded stay).
    virtual bool loadTips(int32_t holderIndex);

    // Never empty: a new default tip, not listed, when the list is.
    void getCurrentTip(CountPtr<ProbeTip>& out) const;
    void addTip(const CountPtr<ProbeTip>& tip);
    void selectTip(const CountPtr<ProbeTip>& tip);
    CountPtr<ProbeTip> findTip(const String& tag) const;
    bool removeTip(const String& tag);
    void removeAllTips() { mTips.removeAll(); }
    int32_t tipCount() const { return mTips.count(); }
    bool saveTips(int32_t holderIndex) const;
    void endTeaching();
    bool isTeaching() const { return mTeaching; }

protected:
    // Pushes the drawing state, sets the page font (0, size 12, left, colour 0) and fills and
    // frames the tabs' panel from 20 pixels below the top; the caller pops the state.
    static void drawTabPanel(DeviceContext& context, const ScrRect& area);
    static void drawPageText(DeviceContext& context, const char* key, int32_t x, int32_t y);
    // Pushes the drawing state, sets the selector font (0, size 20, left, colour 0) and draws the
    // heading 10 right of and 30 below the selector origin; the caller pops the state.
    static void beginSelector(DeviceContext& context, const char* headingKey, int32_t x, int32_t y);
    // The window emptied, then built by the given page builder, with the page sound.
    void rebuild(Window& window, void (ProbeHolder::*build)(Window&));

    // A tip of a holder's default set: zero sizes, the text key as its tag.
    void addDefaultTip(const char* tag, bool qualified = false);
    // Makes the listed tip of that tag current; a tip needing qualification is taught at once.
    void selectListedTip(const char* tag);
    // Sound 5 and "Teach Probe" posted with 0: the tip just made current needs qualifying.
    static void requestTeaching();
    // The load's steps: once the stored count is accepted (before the list is emptied), and after
    // each tip that loaded and was listed.
    virtual void beginTipLoad() {}
    virtual void tipLoaded(const ProbeTip&, int32_t) {}

    DeQueue<CountPtr<ProbeTip>> mTips;
    CountPtr<Control> mOffsetXBox;
    CountPtr<Control> mOffsetYBox;
    CountPtr<Control> mOffsetZBox;
    CountPtr<Control> mDiameterBox;
    CountPtr<Control> mFormBox;
    bool mTeaching = false;
};
