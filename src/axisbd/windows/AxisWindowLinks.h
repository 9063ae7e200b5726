#pragma once
// What the board's windows ask of modules above them. The reference-mark search lets the CNC
// layer home an axis (HomingLinks). Until the program installs its own, the defaults answer as a
// machine without homing, and the first call of each logs "<Links>::<function> not connected".
//
// The main window's view mode is a stand-in value until the main screens exist.

#include <cstdint>

class HomingLinks {
public:
    virtual ~HomingLinks() = default;
    // The CNC settings of the homing.
    virtual bool isAutoHomeEnabled();
    virtual bool getAutoHomeUseLimits(int32_t axis);
    virtual int32_t getAutoHomeDir(int32_t axis);
    virtual int32_t getAutoHomeVel(int32_t axis);
    virtual double getVelocity(int32_t axis);
    virtual bool isSafeMovesEnabled();
    // The homing machine of one axis; finalGoal is the axis's reference-mark type.
    virtual void startAutoHome(int32_t axis, int32_t finalGoal, int32_t initialDirection, double velocity,
                               double maxVelocity, bool useLimitSwitch, bool safeMoves);
    // 0 a reference mark was crossed; a message it does not know aborts the homing.
    virtual void handleInConZoneMessage(int32_t message);
    virtual bool isAutoHomeActive();
    virtual bool isSearchingRefMark();
    virtual void setAutoHomeState(int32_t state);
    virtual void setAutoHomeVelocity(double percent);
    // The software fences, each armed only on a referenced axis.
    virtual void sendSoftFences();
};

HomingLinks& homingLinks();
// The object is not owned; null puts the defaults back.
void setHomingLinks(HomingLinks* links);

// The main window's view mode (0 live video, 1 DRO, ...), a stand-in until the main screens.
struct MainViewStandIn {
    static inline int32_t sViewMode = 1;
};
