#include "tarvo/MachineSettings.h"

#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/CncSettings.h"
#include "cnc/Zoom.h"
#include "containers/MemoryAllocator.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "probes/core/ProbeKeys.h"
#include "probes/core/ProbeSettings.h"
#include "screens/core/ExtraMenu.h"
#include "storage/SramApi.h"
#include "tarvo/Wiring.h"
#include "video/core/Magnification.h"

#include "DisplaySettingsKeys.inc"

#include <cstdio>
#include <cstring>

namespace {

enum class MachineClass { kVideo, kVideoCnc, kProbe3d, kOpticalEdge, kManual };

struct MachineName {
    const char* name;
    MachineClass kind;
};

constexpr MachineName kMachines[] = {
    {"video", MachineClass::kVideo},      {"video-cnc", MachineClass::kVideoCnc},
    {"probe-3d", MachineClass::kProbe3d}, {"optical-edge", MachineClass::kOpticalEdge},
    {"manual", MachineClass::kManual},
};

// The CNC axes of the video CNC machine: X, Y and Z, each homed on its one reference mark.
constexpr int32_t kCncAxes = 3;
constexpr double kVelocity = 20.0;         // mm/s
constexpr double kAcceleration = 200.0;    // mm/s/s
constexpr double kConZone = 0.005;         // mm
constexpr double kFollowLimit = 2.0;       // mm
constexpr int32_t kAutoHomeVelocity = 25;  // percent
constexpr int32_t kPermanentFixture = 1;   // the program's fixturing mode "Permanent"
// The zoom's positions (motor counts) of the video CNC machine: magnification i names position i.
constexpr uint16_t kZoomPositions[] = {0, 100, 200};
// The machine fences of X, Y and Z (mm from machine zero), inside the stage's travel ends.
constexpr double kSoftFences[kCncAxes] = {190.0, 140.0, 95.0};

// The extra menu of the video CNC machine: go to a position, go to the selected feature, focus,
// jog Z up and down.
constexpr int32_t kCncIcons[] = {21, 18, 20, 24, 25};

void configure(bool full3d, bool ved, bool oe, bool cnc)
{
    // Z before the class: the Z switch is not written on the three-dimensional class, which has Z.
    gSystemConfig.setZAxisEnabled(full3d || cnc);
    gSystemConfig.setFull3D(full3d);
    gSystemConfig.setVedEnabled(ved);
    gSystemConfig.setOeEnabled(oe);
    gSystemConfig.setCncEnabled(cnc);
    gSystemConfig.setXyCncEnabled(cnc);
}

// The operator's own menu is kept; a unit without one gets the machine's page in place of the
// class's default.
void writeExtraPage(const int32_t* icons, uint32_t count)
{
    ExtraMenu stored;
    stored.load();
    if (stored.isUserUpdated())
        return;
    ExtraMenu menu;
    menu.appendPage(icons, count);
    menu.save();
}

void writeCnc()
{
    // The board is found at start-up; the CNC switches of Z and the axes are written only while one is.
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setZCncEnabled(true);
    for (int32_t axis = 0; axis < 4; ++axis)
        gSetupSettings->setRefMarkType(axis, axis < kCncAxes ? RefMarkWindow::kOneMark : RefMarkWindow::kNone);
    gCncSettings = CncSettings();
    gCncSettings.load();
    gCncSettings.setEnableAutoHome(true);
    // The plate sits in a fixture on the stage: a program's go-to steps find it where it was.
    gCncSettings.setDefaultFixturingMode(kPermanentFixture);
    for (int32_t axis = 0; axis < kCncAxes; ++axis) {
        gCncSettings.setCncEnable(axis, true);
        gCncSettings.setVelocity(axis, kVelocity);
        gCncSettings.setAcceleration(axis, kAcceleration);
        gCncSettings.setConZone(axis, kConZone);
        gCncSettings.setFollowLimit(axis, kFollowLimit);
        gCncSettings.setAutoHomeVel(axis, kAutoHomeVelocity);
        gCncSettings.setLimitEnable(axis, true);
        gCncSettings.setEnableSoftFence(false, axis, true);
        gCncSettings.setSoftFenceMax(false, axis, kSoftFences[axis]);
        gCncSettings.setSoftFenceMin(false, axis, -kSoftFences[axis]);
    }
    gCncSettings.unsubscribe();
    gCncSettings = CncSettings();
    gSystemConfig.setCncBoardPresent(false);
    writeExtraPage(kCncIcons, sizeof kCncIcons / sizeof kCncIcons[0]);
}

// The qualification sphere delivered with the three-dimensional machine, as its certificate gives
// it (mm); an image that already names one keeps it.
constexpr double kQualificationSphereDiameter = 20.0;

// The extra menu of the touch-probe machine: the class's own first icon, then send X, Y and Z of
// the ticked features (the last feature when none is ticked) to the data output, as a host PC
// that logs the measured features takes them.
constexpr int32_t kProbeIcons[] = {19, 2, 3, 4};

void writeProbe()
{
    if (ProbeKeys::kQualificationSphereDiameter.read() == 0.0)
        gProbeSettings.setQualificationSphereDiameter(kQualificationSphereDiameter);
    writeExtraPage(kProbeIcons, sizeof kProbeIcons / sizeof kProbeIcons[0]);
}

// The optical-edge machine starts on its sensor's automatic edges, so that its first crossings are
// points; an image that holds a choice keeps it.
constexpr int32_t kOeAutomaticEdge = 0;

void writeOeProbe()
{
    const SettingKey<int32_t>& choice = DisplaySettingsKeys::kOeProbe;
    if (!choice.isStored() || choice.read() < 0)
        choice.write(kOeAutomaticEdge);
}

// The first magnification as the camera calibrates it, then one per further zoom step, each with
// the pixel sizes of the optics at its zoom position.
void writeZoomMagnifications()
{
    gMagnificationList.load();
    CountPtr<Magnification> first;
    if (!gMagnificationList.getMag(0, first))
        return;
    for (std::size_t i = 1; i < sizeof kZoomPositions / sizeof kZoomPositions[0]; ++i) {
        if (gMagnificationList.getCount() > i)
            continue;
        Magnification next = *first;
        char label[8];
        std::snprintf(label, sizeof label, "M%u", static_cast<unsigned>(i + 1));
        next.setLabel(label);
        next.mZoomPosition = uint32_t(i);
        MagnificationList::factoryCalibrate(next, kZoomPositions[i]);
        gMagnificationList.appendMag(next);
    }
    // The motorised zoom changes the optics itself: no prompt to change them by hand.
    gMagnificationList.setWarnOnMagChange(false);
    gMagnificationList.reset();
    // The zoom's own table: the magnifications name its positions by index.
    for (std::size_t i = 0; i < sizeof kZoomPositions / sizeof kZoomPositions[0]; ++i)
        gZoom.setPosition(int32_t(i), kZoomPositions[i]);
}

void writeClass(MachineClass kind)
{
    switch (kind) {
    case MachineClass::kVideo:
        configure(false, true, false, false);
        break;
    case MachineClass::kVideoCnc:
        configure(false, true, false, true);
        writeCnc();
        writeZoomMagnifications();
        break;
    case MachineClass::kProbe3d:
        configure(true, false, false, false);
        writeProbe();
        break;
    case MachineClass::kOpticalEdge:
        configure(false, false, true, false);
        writeOeProbe();
        break;
    case MachineClass::kManual:
        configure(false, false, false, false);
        break;
    }
}

const MachineName* findMachine(const char* name)
{
    for (const MachineName& m : kMachines)
        if (name != nullptr && std::strcmp(m.name, name) == 0)
            return &m;
    return nullptr;
}

}  // namespace

bool isMachineName(const char* name) { return findMachine(name) != nullptr; }

void listMachineNames(char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return;
    std::size_t used = 0;
    out[0] = '\0';
    for (const MachineName& m : kMachines) {
        const int n = std::snprintf(out + used, size - used, "%s%s", used > 0 ? ", " : "", m.name);
        if (n < 0 || std::size_t(n) >= size - used)
            return;
        used += std::size_t(n);
    }
}

int writeMachineSettings(const char* name)
{
    const MachineName* machine = findMachine(name);
    if (machine == nullptr) {
        gOtLog << "Unknown machine " << (name != nullptr ? name : "") << '\n';
        return 2;
    }
    createHeap();
    installLinks();
    int result = 1;
    if (initializeSramApi() && loadSettingsObjects() && gSetupSettings.isValid()) {
        // The graphics step finds the video memory; the magnifications' calibration asks for it.
        gSystemConfig.setVideoPresent(true);
        writeClass(machine->kind);
        gSystemConfig.setVideoPresent(false);
        result = 0;
    }
    // The image reaches the file only here: a unit whose settings were not written is no unit.
    if (!sramShutdown())
        result = 1;
    gSetupSettings = nullptr;
    restoreLinks();
    if (result == 0)
        gOtLog << "Machine " << machine->name << " written" << '\n';
    else
        gOtLog << "Unable to write the settings of machine " << machine->name << '\n';
    return result;
}
