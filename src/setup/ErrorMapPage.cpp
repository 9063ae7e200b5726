/*
 * Builds the 3D error compensation page and moves three settings between its controls and the
 * global error map: the enable, the stacking order and the three offsets. The constructor creates
 * the controls and then calls load, which fills them from the map. Edits stay in the controls
 * until save passes them to the map and has it write itself to SRAM. Controls are reached through
 * accessors that give null for an absent one, so load and save test each before use.
 */
#include "setup/ErrorMapPage.h"

#include "clientex/BusNames.h"
#include "errorcomp/BusNames.h"
#include "errorcomp/ErrorMap3d.h"
#include "graphicsapi/core/DeviceContext.h"
#include "setup/PageParts.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/ToolkitIcons.h"

#include <new>

namespace {

constexpr int32_t kMapFont = 14;
// The position in this list is the number exchanged with the error map: order 1 shows XYZ.
// Reordering the entries would change the meaning of stored orders. The null ends the list.
const char* const kStackingOrders[] = {"YXZ", "XYZ", nullptr};
constexpr int32_t kMapOffsetRows[3] = {110, 140, 170};
constexpr const char* kMapOffsetLabels[3] = {"SetupXOffset", "SetupYOffset", "SetupZOffset"};

// Labels are right-justified and end at x = 160, just before the check box and the offset boxes at
// 165.
CountPtr<Control> mapLabel(int32_t top, const char* key)
{
    return pageLabel(ScrRect(10, top, 150, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kMapFont);
}

CountPtr<Control> mapButton(int32_t top, const char* command, const char* key)
{
    return CountPtr<Control>(
        new (std::nothrow) TextButtonIcon(ScrRect(350, top, 90, 49, ScrRect::kOriginSize), 0, command,
                                          &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, 14, 0, 0xFFFF, nullptr,
                                          false, false, 1, nullptr, cmd::kUsbDriveInstalled.text, false, false));
}

}  // namespace

SetupCenter3DErrorCompWindow::SetupCenter3DErrorCompWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this, mapLabel(20, "Enable"));
    mEnable = new (std::nothrow)
        CheckBoxButton(ScrRect(165, 20, 25, 25, ScrRect::kOriginSize), 0, kMapFont, 0, false, 1, nullptr);
    addPart(*this, mEnable);
    addPart(*this, mapLabel(50, "StackingOrder"));
    mOrder = new (std::nothrow) CycleListButton(ScrRect(175, 50, 120, 30, ScrRect::kOriginSize), 0, kStackingOrders, 0,
                                                DeviceContext::kLeft, kMapFont, nullptr, 0, nullptr, 1);
    addPart(*this, mOrder);
    // Index a is the axis, 0 to 2 for X, Y, Z, and ties together the row, its label and its box;
    // load and save rely on the same numbering.
    for (int32_t a = 0; a < 3; ++a) {
        addPart(*this, mapLabel(kMapOffsetRows[a], kMapOffsetLabels[a]));
        mOffsets[a] = new (std::nothrow)
            EditBox(ScrRect(165, kMapOffsetRows[a], 120, 26, ScrRect::kOriginSize), 0, EditBox::kLength, 12, false,
                    false, kMapFont, DeviceContext::kLeft, 0, 1, nullptr, nullptr, false, true, nullptr, nullptr);
        addPart(*this, mOffsets[a]);
    }
    addPart(*this, mapButton(100, cmd::kImport3DErrorComp.text, "Import"));
    addPart(*this, mapButton(160, cmd::kExport3DErrorComp.text, "ListExport"));
    load();
}

void SetupCenter3DErrorCompWindow::load()
{
    acceptInput();
    clearChildFocus();
    if (Control* x = offsetBox(0))
        x->setFocus(true);
    if (Control* enable = enableBox())
        enable->setChecked(gErrorMap3d.isEnabled());
    if (Control* order = orderChoice())
        showChoice(*order, gErrorMap3d.getStackingOrder());
    double offsets[3] = {};
    gErrorMap3d.getOffsets(offsets[0], offsets[1], offsets[2]);
    for (int32_t a = 0; a < 3; ++a)
        if (Control* box = offsetBox(a))
            box->setValueText(QuickString(offsets[a]));
    setDirty(true);
}

void SetupCenter3DErrorCompWindow::save()
{
    acceptInput();
    if (Control* enable = enableBox())
        gErrorMap3d.setEnabled(enable->isChecked());
    if (Control* order = orderChoice())
        gErrorMap3d.setStackingOrder(choiceToStore(*order, gErrorMap3d.getStackingOrder()));
    // setOffsets takes all three offsets together, so the array starts with the stored ones and
    // boxValue then works on each entry in place.
    double offsets[3] = {};
    gErrorMap3d.getOffsets(offsets[0], offsets[1], offsets[2]);
    for (int32_t a = 0; a < 3; ++a)
        boxValue(offsetBox(a), offsets[a]);
    gErrorMap3d.setOffsets(offsets[0], offsets[1], offsets[2]);
    // Must come last, after the enable, order and offsets have been handed to the map, or SRAM
    // would receive the previous values.
    gErrorMap3d.saveToSram();
}

CountPtr<Control> makeErrorMapPage() { return CountPtr<Control>(new (std::nothrow) SetupCenter3DErrorCompWindow); }
