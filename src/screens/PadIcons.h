#pragma once
// The faces that the top-right pad's and the view-mode buttons' commands hand out. Each is
// drawn once in code at its first use; the buttons only know their sizes and key colours.

struct ScrBitmap;

enum class PadIcon {
    Undo,
    UndoEmpty,
    ProgramRunning,
    Inch,
    Millimetre,
    InchRunning,
    MillimetreRunning,
    Help,
    ViewButton,
    ViewButtonSelected,
    DropDownGrey,
    DropDownWhite,
    DropDownRed,
    CoordinateAxes,
    ProbeVideoEdge,
    ProbeCrosshair,
    ProbeOther,
    MagButton,
    TitleMessage,
    TolerancePass,
    ToleranceFail,
    ScrollUpArrow,
    ScrollDownArrow,
    ListUpChevron,
    ListDownChevron,
};

ScrBitmap* padIcon(PadIcon icon);
