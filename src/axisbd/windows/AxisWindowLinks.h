#pragma once
// What the board's windows ask of modules above them, in their own words: the reference-mark
// search homes a CNC axis through the machine and hides the video's tools while it runs; the
// encoder calibration saves and reloads the setup centre's encoder page. The machine, the video
// and the setup centre answer; the wiring installs the client. Until then nothing is attached:
// no axis homes, the tool mode reads 0 and no encoder page is open.
//
// The main window's view mode is a stand-in value until the main screens exist.

#include <cstdint>

// The main window's view mode (0 live video, 1 DRO, ...), a stand-in until the main screens.
struct MainViewStandIn {
    static inline int32_t sViewMode = 1;
};

class AxisWindowClient {
public:
    virtual ~AxisWindowClient() = default;

    // Homing: the CNC settings' switch and an axis's use of its limit switch; the start of the
    // homing machine of one axis (the mark type its goal, the settings' direction, velocity, limit
    // switch and safe moves, and the top velocity in counts a second); a mark crossed (0) or an
    // abort told to it; its state and velocity set at the end; the fences armed after it.
    virtual bool isAutoHomeEnabled() { return false; }
    virtual bool getAutoHomeUseLimits(int32_t) { return false; }
    virtual double getVelocity(int32_t) { return 0.0; }
    virtual void startAutoHome(int32_t, int32_t, double) {}
    virtual bool isSearchingRefMark() { return false; }
    virtual void handleInConZoneMessage(int32_t) {}
    virtual bool isAutoHomeActive() { return false; }
    virtual void setAutoHomeState(int32_t) {}
    virtual void setAutoHomeVelocity(double) {}
    virtual void sendSoftFences() {}

    // The video's tool mode, hidden during the search and put back after it.
    virtual int32_t toolMode() { return 0; }
    virtual void setToolMode(int32_t, bool) {}

    // The setup centre's encoder page: whether it is open, its axis, its save and reload.
    virtual bool isEncoderPageOpen() { return false; }
    virtual int32_t selectedAxis() { return -1; }
    virtual void savePage() {}
    virtual void loadPage() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
AxisWindowClient& axisWindowClient();
void setAxisWindowClient(AxisWindowClient* client);
