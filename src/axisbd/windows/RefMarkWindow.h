#pragma once
// The small modal window that leads the operator through referencing the axes, one after the
// other (Q, Z, Y, X): it says what to do, arms the board's reference-mark detection, and takes
// the reference when the board reports a crossing or the operator presses ENTER. On a CNC
// machine the homing of the CNC layer may drive the axis over its marks. Distance-coded axes
// need two crossings; in teach mode the window records four crossings of one axis to teach the
// scale's parameters.
//
// While the window is open gRefMarkWindow designates it: the board's reference-mark events and
// "AutoHomeNext" reach it through that pointer. It ends by finish, which queues
// "RefMarksComplete".

#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class RefMarkWindow : public ModalWindow {
public:
    // Reference-mark types of an axis ("RefMarkType%d"), also the homing's final goals.
    enum RefMarkType : int32_t { kNone = 0, kManual = 1, kOneMark = 2, kDistanceCoded = 3 };
    static constexpr int32_t kNoAxis = 5;
    static constexpr int32_t kMaxMarks = 4;
    // Crossings this soon after arming, or this close to a mark already taken, are dropped.
    static constexpr uint32_t kArmingDelayMs = 500;
    static constexpr int32_t kMinMarkDistance = 100;

    // Automatic mode (teach false) starts with the highest eligible axis; teach mode records the
    // given axis. The window may finish during construction: its creator runs it only while
    // gRefMarkWindow still designates it.
    RefMarkWindow(bool teach, int32_t axis);
    ~RefMarkWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    virtual void finish();

    // A crossing reported by the board.
    void onReferenceMark(int32_t axis, int32_t count);
    // The homing of the current axis ended.
    void onAutoHomeNext(bool homed);

    int32_t getAxis() const { return mAxis; }
    int32_t getMarkCount() const { return mMarkCount; }
    const int32_t* getMarks() const { return mMarks; }
    bool isHoming() const { return mHoming; }
    // The prompt in the current language.
    String prompt() const;

private:
    bool nextAxis();
    void startAutoHome();
    bool isCncAxis() const;
    void armSearch(int32_t axis, bool limitRule);
    void stopSearch();
    bool askAreYouSure(bool repaint);
    void repaintNow();

    int32_t mAxis = kNoAxis;
    int32_t mMarkCount = 0;
    int32_t mMarks[kMaxMarks] = {};
    bool mTeach = false;
    bool mHoming = false;
    bool mHomingCancelled = false;
    bool mHomingDeclined = false;
    bool mAskBeforeHoming = true;
    uint32_t mSearchDeadline = 0;
};

extern RefMarkWindow* gRefMarkWindow;

// The subscriber of "AutoHomeNext": argument 0 non-zero when the axis was homed (a char or a
// long); a missing argument counts as a failed homing. Nothing while no window is open.
int32_t onAutoHomeNextEvent(ParamList& arguments, ParamList& registered);

// The reference-mark type of an axis; 0 without settings.
int32_t refMarkType(int32_t axis);
