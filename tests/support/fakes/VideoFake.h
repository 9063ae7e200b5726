#pragma once
// The shared fake of the video module: the video tool, a list of magnification labels, the target
// playback's advance, the laser pointer and the video panes' calls. Answers are public members; installed while it lives. A test of the video module itself
// overrides the functions whose real answers it needs. The measurement calls the real video core.

#include "services/ScopedService.h"
#include "services/Video.h"
#include "string/String.h"

#include <cstdint>
#include <string>
#include <vector>

class VideoFake : public Video {
public:
    // The video tool.
    int32_t toolMode() override { return tool; }
    void setToolMode(int32_t mode, bool) override { tool = mode; }

    // The magnification list: the current one is an index into labels (none outside it).
    bool currentMagnification(String& label, int32_t& halvaneType) override
    {
        if (current < 0 || current >= static_cast<int32_t>(labels.size()))
            return false;
        label = String(labels[current].c_str());
        halvaneType = halvane;
        return true;
    }
    int32_t currentMagnificationIndex() override { return current; }
    bool getCurMagOeData(double& margin) override
    {
        margin = edgeZone;
        return hasOeData;
    }
    double circleLength() override { return circle; }
    bool isEightPointCircle() override { return eightPoints; }

    // The target playback.
    void continueVideoTargets() override { ++continued; }
    void clearPendingEdgeMarks() override {}
    void startPlaybackModePos(const PosVec&) override {}

    // The extra menu's laser pointer.
    bool isLaserPointerOn() override { return laser; }
    void setLaserPointer(bool value) override { laser = value; }

    // The main view's video areas: 1 full screen, 0 centre pane.
    void selectVideoArea(bool fullScreen) override { areas.push_back(fullScreen ? 1 : 0); }

    bool getVideoHeldPosition(double out[3]) override
    {
        for (int32_t i = 0; i < 3; ++i)
            out[i] = held[i];
        return hasHeld;
    }

    void startImageControl() override { ++startups; }
    void initializeVideo() override { ++startups; }
    void loadMagnifications() override { ++startups; }
    void loadVedSettings() override { ++startups; }

    int32_t tool = 0;

    std::vector<std::string> labels;
    int32_t current = -1;
    int32_t halvane = 1;
    bool hasOeData = false;
    double edgeZone = 0.0;
    double circle = 100.0;
    bool eightPoints = false;

    int continued = 0;

    bool laser = false;

    std::vector<int> areas;
    bool hasHeld = false;
    double held[3] = {0.0, 0.0, 0.0};
    int startups = 0;

private:
    ScopedService<Video> mInstalled{this, video, setVideo};
};
