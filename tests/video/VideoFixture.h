#pragma once
// The magnifications and the image controller on the measurement's desktop: a fresh settings
// image, the magnification library and the step kinds registered, "MagChangeEvent" counted, the
// English texts of the boxes, and a unit with video edge detection (so the Halvane calibration
// is available) unless a test switches it off.

#include "MeasureFixture.h"

#include "support/fakes/VideoFake.h"

#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "storage/SramApi.h"
#include "ui/Control.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/ImageController.h"
#include "video/core/Magnification.h"
#include "video/core/VideoSettings.h"

#include <string>
#include <vector>

// The converter reads the video core's magnification, skew and crosshair, as the program connects
// it; installed while it lives, with a fake video in place of the measurement's.
struct VideoCamera : VideoFake {
    ScopedService<ConversionCamera> mConversion{&videoConversionCamera(), conversionCamera, setConversionCamera};
};

class VideoTest : public MeasureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setVideoEdges(bool on);
    // Every key of the magnifications' section removed.
    static void clearMagnificationKeys();
    // Stores magnifications with these labels ("nMags" and "MagLabel%d"), current the index.
    static void storeLabels(const std::vector<const char*>& labels, int32_t current);
    static std::string storedLabel(int32_t index);
    static int32_t storedInt(const char* key, int32_t fallback = -99);
    static std::string currentLabel();
    // The "MagChangeEvent"s since the last call.
    static int takeMagChanges();
    // Recording from a fresh program, and the type names of its steps.
    static void beginRecording();
    static std::vector<std::string> stepTypes();
    // A measured point's step, as the measurement records it.
    static void measurePoint();
    // Every message box shown is answered so.
    static void answerYes() { answerBoxesWith(MessageBoxWindow::kAnswerYes); }
    // A touch on the window's control of that id, pressed and released as the operator does.
    static void touchChild(Control& window, int16_t id);
};
