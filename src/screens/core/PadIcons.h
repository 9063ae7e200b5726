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
    // The pad's square frame (57 x 66, keyed 0x8C01, the pad's colour) and the pictures of its
    // choosers and of the status bar, each with the key its place asks.
    PadFrame,
    EdgeProbe,
    OeVideoEdge,
    OeProbeTwo,
    OeProbeThree,
    UcsSave,
    UcsPicture,
    FeatureLock,
    HelpButton,
};

ScrBitmap* padIcon(PadIcon icon);
