#pragma once
// What the board's windows ask of modules above them: the encoder calibration saves and reloads
// the setup centre's encoder page (EncoderPageLinks); the reference-mark search homes an axis
// through the machine (services/Machine.h). Until the program installs its own, the defaults
// answer as a machine without a setup centre, and the first call of each logs
// "<Links>::<function> not connected".
//
// The main window's view mode is a stand-in value until the main screens exist.

#include <cstdint>

class EncoderPageLinks {
public:
    virtual ~EncoderPageLinks() = default;
    // The setup centre shows its encoder page.
    virtual bool isEncoderPageOpen();
    virtual int32_t selectedAxis();
    // The page stores its edits into the settings, or reloads them.
    virtual void savePage();
    virtual void loadPage();
};

EncoderPageLinks& encoderPageLinks();
void setEncoderPageLinks(EncoderPageLinks* links);

// The main window's view mode (0 live video, 1 DRO, ...), a stand-in until the main screens.
struct MainViewStandIn {
    static inline int32_t sViewMode = 1;
};
