/*
 * Builds, fills and stores the check boxes of the machine configuration from one table,
 * kOemSwitches, indexed by Row. The constructor makes a box for each row whose built() holds and
 * then calls load(), which ticks the boxes from the configuration and remembers the result in
 * mShown. save() walks kSaveOrder instead of the table, stores the boxes that differ from mShown,
 * runs the disable commands for video and optical edge, and then refreshes the setup windows. A
 * new row needs a place in the enum, the table and kSaveOrder; without the last it is not saved.
 */
#include "setup/OemPage.h"
#include "probes/core/BusNames.h"
#include "screens/core/BusNames.h"
#include "video/windows/BusNames.h"

#include "devices/AxisMotion.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "setup/PageRows.h"
#include "setup/SetupItemList.h"
#include "setup/SetupWindow.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/DeepControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitIcons.h"

#include "SystemConfigKeys.inc"

#include <new>

namespace {

using Row = SetupCenterOemWindow::Row;

// With every row built, the fifteen rows on the left run from 20 down to 440 in steps of 30, and
// the last box, 25 high, ends at 465.
constexpr int32_t kOemTop = 20;
constexpr int32_t kOemRowStep = 30;
constexpr int32_t kOemBoxSize = 25;
constexpr int32_t kOemBoxScheme = 22;

// One row of the page. The members are plain function pointers, so the lambdas in the table must
// capture nothing. shown and store speak of the box, not of the stored value: for XYManual a
// ticked box stores XY CNC as false, and shown negates it back.
struct OemSwitch {
    const char* label;
    // Asked again in load() and save() against the configuration of that moment, so a store made
    // earlier in the same save can change the answer for a later row.
    bool (*built)(const SystemConfig&);
    bool (*shown)(const SystemConfig&);  // what the box shows at load
    void (*store)(SystemConfig&, bool box);
    const SettingKey<bool>* key;  // the stored switch, in the configuration's section
    bool asksRestart;
};

// In screen order, as the rows enum.
const OemSwitch kOemSwitches[SetupCenterOemWindow::kRowCount] = {
    {"SetupOeEnable", [](const SystemConfig& c) { return c.isOeBoardPresent(); },
     [](const SystemConfig& c) { return c.isOeEnabled(); }, [](SystemConfig& c, bool b) { c.setOeEnabled(b); },
     &SystemConfigKeys::kOeEnabled, true},
    {"SetupZAxisEnable", [](const SystemConfig& c) { return !c.isFull3D(); },
     [](const SystemConfig& c) { return c.isZAxisEnabled(); }, [](SystemConfig& c, bool b) { c.setZAxisEnabled(b); },
     &SystemConfigKeys::kZAxisEnabled, true},
    {"SetupQAxisEnable", [](const SystemConfig&) { return true; },
     [](const SystemConfig& c) { return c.isQAxisEnabled(); }, [](SystemConfig& c, bool b) { c.setQAxisEnabled(b); },
     &SystemConfigKeys::kQAxisEnabled, true},
    {"SetupVedEnable", [](const SystemConfig& c) { return c.isVideoAvailable(); },
     [](const SystemConfig& c) { return c.isVedEnabled(); }, [](SystemConfig& c, bool b) { c.setVedEnabled(b); },
     &SystemConfigKeys::kVedEnabled, true},
    {"SetupVedSmallOpticFOV", [](const SystemConfig& c) { return c.isVideoAvailable(); },
     [](const SystemConfig& c) { return c.isSmallOpticFov(true); },
     [](SystemConfig& c, bool b) { c.setSmallOpticFov(b); }, &SystemConfigKeys::kSmallOpticFov, false},
    {"SetupCncEnable", [](const SystemConfig& c) { return c.isCncBoardPresent(); },
     [](const SystemConfig& c) { return c.isCncEnabled(); }, [](SystemConfig& c, bool b) { c.setCncEnabled(b); },
     &SystemConfigKeys::kCncEnabled, true},
    {"XYManual", [](const SystemConfig& c) { return c.isCncBoardPresent(); },
     [](const SystemConfig& c) { return !c.isXyCncEnabled(true); },
     [](SystemConfig& c, bool b) { c.setXyCncEnabled(!b); }, &SystemConfigKeys::kXyCncEnabled, true},
    {"ZCncEnable", [](const SystemConfig& c) { return c.isCncBoardPresent() && c.isZAxisEnabled(); },
     [](const SystemConfig& c) { return c.isZCncEnabled(true); }, [](SystemConfig& c, bool b) { c.setZCncEnabled(b); },
     &SystemConfigKeys::kZCncEnabled, true},
    {"LaserPointer", [](const SystemConfig&) { return true; },
     [](const SystemConfig& c) { return c.isLaserPointerEnabled(); },
     [](SystemConfig& c, bool b) { c.setLaserPointerEnabled(b); }, &SystemConfigKeys::kLaserPointerEnabled, true},
    {"SetupBottomLight", [](const SystemConfig& c) { return c.isVedEnabled(); },
     [](const SystemConfig& c) { return c.isBottomLightEnabled(); },
     [](SystemConfig& c, bool b) { c.setBottomLightEnabled(b); }, &SystemConfigKeys::kBottomLightEnabled, true},
    {"SetupTopLight", [](const SystemConfig& c) { return c.isVedEnabled(); },
     [](const SystemConfig& c) { return c.isTopLightEnabled(); },
     [](SystemConfig& c, bool b) { c.setTopLightEnabled(b); }, &SystemConfigKeys::kTopLightEnabled, true},
    {"SetupQuadLight", [](const SystemConfig& c) { return c.isVedEnabled(); },
     [](const SystemConfig& c) { return c.isQuadLightEnabled(); },
     [](SystemConfig& c, bool b) { c.setQuadLightEnabled(b); }, &SystemConfigKeys::kQuadLightEnabled, true},
    {"Lorun", [](const SystemConfig& c) { return c.isVedEnabled(); },
     [](const SystemConfig& c) { return c.isLorunLightEnabled(); },
     [](SystemConfig& c, bool b) { c.setLorunLightEnabled(b); }, &SystemConfigKeys::kLorunLightEnabled, true},
    {"JoystickPid", [](const SystemConfig& c) { return c.isCncBoardPresent(); },
     [](const SystemConfig& c) { return c.isJoystickPidEnabled(); },
     [](SystemConfig& c, bool b) { c.setJoystickPidEnabled(b); }, &SystemConfigKeys::kJoystickPidEnabled, true},
    {"InvertedDisplay", [](const SystemConfig&) { return true; },
     [](const SystemConfig& c) { return c.isInvertedDisplay(); },
     [](SystemConfig& c, bool b) { c.setInvertedDisplay(b); }, &SystemConfigKeys::kInvertedDisplay, true},
    {"SetupDebugState", [](const SystemConfig&) { return true; },
     [](const SystemConfig& c) { return c.isDebugEnabled(); }, [](SystemConfig& c, bool b) { c.setDebugEnabled(b); },
     &SystemConfigKeys::kDebugEnabled, true},
};

// The order of storing: CNC first, so that XY and Z CNC see it; the lights while VED is as
// loaded; the video and optical-edge switches before their disable commands.
constexpr Row kSaveOrder[] = {
    Row::kCnc,         Row::kJoystickPid, Row::kXyManual,  Row::kZCnc,  Row::kZAxis, Row::kQAxis,
    Row::kBottomLight, Row::kTopLight,    Row::kQuadLight, Row::kLorun, Row::kVed,   Row::kSmallFov,
    Row::kOe,          Row::kLaser,       Row::kInverted,  Row::kDebug,
};

// Reads the key itself, because the shown() query can answer with what is in effect. For XYManual
// the key has the opposite sense of the box, which does not matter as save() compares it only with
// itself.
bool storedSwitch(const OemSwitch& s) { return s.key->read(); }

void runByName(CommandName command)
{
    ParamList input;
    ParamList output;
    CMD_Execute(command, input, output);
}

}  // namespace

// The rows are decided once, here: a row that becomes available later has no box until a new page
// is made, so the other methods test each box for null.
SetupCenterOemWindow::SetupCenterOemWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    const SystemConfig& config = gSystemConfig;
    int32_t y = kOemTop;
    for (int32_t row = 0; row < kRowCount; ++row) {
        const OemSwitch& s = kOemSwitches[row];
        if (!s.built(config))
            continue;
        // The optical-edge row stands at the right of the first line.
        const bool right = row == kOe;
        // The optical-edge row does not move y, so it and the next built row both stand at 20,
        // with their check boxes at 515 and 265.
        const int32_t top = right ? kOemTop : y;
        const int32_t labelLeft = right ? 260 : 10;
        addIfMade(*this, rowLabel(labelLeft, top, s.label));
        mBoxes[row] = new (std::nothrow)
            CheckBoxButton(ScrRect(labelLeft + 255, top, kOemBoxSize, kOemBoxSize, ScrRect::kOriginSize), 0, 12,
                           kOemBoxScheme, false, 1, nullptr);
        addIfMade(*this, mBoxes[row]);
        if (row == kDebug) {
            ScrBitmap* face = &gMessageBoxButtonBitmap;
            const ScrRect rect(450, top - 10, static_cast<int32_t>(face->width), static_cast<int32_t>(face->height),
                               ScrRect::kOriginSize);
            addIfMade(*this, CountPtr<Control>(new (std::nothrow) TextButtonIcon(
                                 rect, 0, cmd::kDumpSram.text, face, "DumpSram", DeviceContext::kCentre, 10, 0, 0xFFFF,
                                 nullptr, false, false, 0, nullptr, nullptr, false, false)));
        }
        if (!right && row != kDebug)
            y += kOemRowStep;
    }
    load();
}

SetupCenterOemWindow::~SetupCenterOemWindow()
{
    for (CountPtr<Control>& box : mBoxes)
        box = CountPtr<Control>();
}

void SetupCenterOemWindow::load()
{
    acceptInput();
    const SystemConfig& config = gSystemConfig;
    // The Z axis row is not built on a full 3D machine, so the focus goes to the Q axis box there.
    Control* focus = box(config.isFull3D() ? kQAxis : kZAxis);
    if (focus != nullptr)
        focus->setFocus(true);
    for (int32_t row = 0; row < kRowCount; ++row) {
        Control* b = box(static_cast<Row>(row));
        if (b == nullptr)
            continue;
        // A box whose row no longer qualifies keeps its tick as it is; save() passes the row over
        // by the same test.
        if (kOemSwitches[row].built(config))
            b->setChecked(kOemSwitches[row].shown(config));
        mShown[row] = b->isChecked();
    }
}

void SetupCenterOemWindow::save()
{
    SystemConfig& config = gSystemConfig;
    bool changed = false;
    for (Row row : kSaveOrder) {
        const OemSwitch& s = kOemSwitches[row];
        Control* b = box(row);
        // The Z CNC row qualifies only with the Z axis enabled, and it comes before the Z axis in
        // the order. It is therefore judged by the setting from before this save, and unticking
        // both boxes at once still stores both.
        if (b == nullptr || !s.built(config))
            continue;
        const bool checked = b->isChecked();
        if (checked != mShown[row]) {
            // Must be read before store(), which may leave the stored value as it was. Ticking a
            // box whose key already holds true gives true before and after, so that row asks for
            // no restart.
            const bool before = storedSwitch(s);
            s.store(config, checked);
            changed = changed || (s.asksRestart && storedSwitch(s) != before);
            mShown[row] = checked;
        }
        // VED comes earlier in kSaveOrder, so its new state is already stored when the command
        // runs. The command follows the state of the box, not a change, so a later save with VED
        // still unticked runs it again.
        if (row == kSmallFov && box(kVed) != nullptr && !box(kVed)->isChecked())
            runByName(cmd::kVideoDisable);
        if (row == kOe && !checked)
            runByName(cmd::kOeDisable);
    }
    // Asked once, after the loop, so that every changed switch is stored before the restart.
    if (changed) {
        restartForNewConfiguration();
    }
    SetupWindow::buildItemList();
    markSetupWindowDirty(SetupLeftSideWindow::kId);
    markSetupWindowDirty(SetupTopLeftWindow::kId);
}

CountPtr<Control> makeOemPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterOemWindow); }
