#pragma once
// The camera calibrations on the video test desktop: the simulated camera's frame at a stage
// position (the datum's counts follow it), the main window's picture layout with the crosshair
// at the picture centre, the video and magnification commands, and "Setup" counted.

#include "CameraFrame.h"
#include "VideoFixture.h"

#include "geometry/core/Datum.h"
#include "module/CommandBus.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/RecordingVideoCoreListener.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "video/core/EdgeFrame.h"
#include "video/core/LiveVideo.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoLibrary.h"

#include <memory>
#include <optional>
#include <string>

inline int gSetupCommands = 0;

// The desktop's top window, when it is a W.
template <class W>
W* topWindowOf()
{
    if (!gDesktop.isValid())
        return nullptr;
    ControlList* children = gDesktop->getChildren();
    if (children == nullptr || children->count() == 0)
        return nullptr;
    CountPtr<Control> top;
    children->getPos(children->lastPos(), top);
    return top.isValid() ? dynamic_cast<W*>(&*top) : nullptr;
}

class CalibrationTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        static const char* const kTexts[][2] = {
            {"LineCalFail", "Sorry, but the edge cannot be found."},
            {"AutoCircleFail", "Sorry, but the circle cannot be found."},
            {"HalvaneFail", "Sorry, but the lines are not parallel."},
            {"HalvaneCalRight", "Align Y: probe right line"},
            {"HalvaneCalLeft", "Align Y: probe left line"},
            {"VedLineCal1", "Place a straight edge between the lines"},
            {"VedLineCalX2", "Move X until the same edge lies between the lines"},
        };
        for (const auto& text : kTexts)
            gCurrentText->add(text[0], "", text[1]);
        registerVideoLibrary();
        CMD_Register("Setup", [](ParamList&, ParamList&, ParamList&) {
            ++gSetupCommands;
            return 0;
        });
        gSetupCommands = 0;
        gMagnificationList.load();
        setPixelSizes(0.005, 0.005);
        testUnit().setViewMode(0);
        gVideoDraw.setArea(80, 72, 719, 528);
        gVideoGeometry = VideoGeometry();
        gVideoGeometry.mWidth = 639;
        gVideoGeometry.mHeight = 456;
        gVideoGeometry.centreX = gVideoGeometry.mBaseX = 320.0;
        gVideoGeometry.centreY = gVideoGeometry.mBaseY = 240.0;
        mFrameScope = std::make_unique<EdgeFrameScope>(mView);
        // In front of the screens' own listener, which the measurement's fixture installs.
        mScreens.emplace();
    }
    void TearDown() override
    {
        mScreens.reset();
        mFrameScope.reset();
        resetVedSettings();
        VideoTest::TearDown();
    }
    static void setPixelSizes(double x, double y)
    {
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mPixelSizeX = x;
        mag->mPixelSizeY = y;
        gMagnificationList.saveMag(mag);
    }
    static CountPtr<Magnification> currentMag()
    {
        CountPtr<Magnification> mag;
        gMagnificationList.getCurrentMag(mag);
        return mag;
    }
    // The true optics: 0.0051 and 0.0049 mm a pixel at 0.0005 mm a count, turned by 0.01 rad.
    void trueOptics(int32_t scene)
    {
        mCamera.settings = simcamera::Settings();
        mCamera.settings.scene = scene;
        mCamera.settings.pixelScaleX = 10.2;
        mCamera.settings.pixelScaleY = 9.8;
        mCamera.settings.rotation = 0.01 * 180.0 / M_PI;
    }
    // The frame at the stage counts, and the datum there.
    void show(int32_t x, int32_t y)
    {
        ASSERT_TRUE(mCamera.render(x, y, 0));
        showPixels();
        gDatum->setAxisCount(0, x);
        gDatum->setAxisCount(1, y);
    }
    void showPixels()
    {
        mView = mCamera.view();
        setEdgeFrame(&mView);
    }
    // The prompt the calibration shows now.
    std::string title() const { return mScreens->shown.empty() ? std::string() : mScreens->shown.back(); }

    VideoCamera mCameraLinks;
    CameraFrame mCamera;
    EdgeFrame mView;
    std::unique_ptr<EdgeFrameScope> mFrameScope;
    KeepGlobal<VideoGeometry> mGeometry{gVideoGeometry};
    KeepGlobal<VideoDraw> mDraw{gVideoDraw};
    ScopedUnitState mViewMode;
    KeepGlobal<int32_t> mSamples{gVedContrastThreshold};
    // What the calibrations tell the screens.
    std::optional<RecordingVideoCoreListener> mScreens;
};
