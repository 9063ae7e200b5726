#pragma once
// The commands behind the top-right pad (Undo, edge/crosshair, probe, coordinate system,
// projection, inch/mm, help; the magnification's are the video's), the view-mode buttons and the display toggles. Each either
// changes one setting and announces it with an event, or answers a button's question (which
// face, which label, which colours) through its output list; the face commands of the drop-down
// buttons draw over the button after it has drawn its face. The library's table binds them.

#include "module/ParamList.h"

#include <cstdint>

// The pointer at an index of a command's input; null when the list is shorter or holds no pointer
// there.
template <typename T>
T* pointerAt(ParamList& input, uint32_t index)
{
    void* p = nullptr;
    try {
        if (input.count() > index)
            input.getPointer(index, p);
    } catch (const ParamError&) {
        return nullptr;
    }
    return static_cast<T*>(p);
}

// Commands: (input, output, registered).
int32_t notImplementedCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t undoCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleInchMmCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getUndoBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getInchMmBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getQuestionMarkBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getEdgeXhairBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t viewModeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t updateViewModeButtonsCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getMeasureButtonInfoCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t zeroAxisCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleCircleRadDiaCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleArcRadDiaCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleSphereRadDiaCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleCylinderRadDiaCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t toggleAngleTypeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t projectionChangeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t oeProbeChangeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getCurrentProjectionCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getCurrentUcsCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getCurrentProbeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t ucsChangeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeProbeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
// What the probe button and "Change Probe Button" do: the probes change the probe.
void changeProbeButton();
int32_t resetProbeDataCommand(ParamList& input, ParamList& output, ParamList& registered);

// Events: (arguments, registered) -> 0.
int32_t inchMmStateChangedEvent(ParamList& arguments, ParamList& registered);
int32_t edgeXhairStateChangedEvent(ParamList& arguments, ParamList& registered);
int32_t tolerancesChangedEvent(ParamList& arguments, ParamList& registered);

// The serial output's and the reports' form of a text, changed in place up to its terminating
// zero: a degree-like character becomes the decimal separator with DMS angles, else a blank; the
// at-sign and the apostrophe become the decimal separator; a double quote ends the text.
void prepareOutputText(char* text);
