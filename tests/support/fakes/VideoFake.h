#pragma once
// The shared fake of the video module: a camera with one current magnification, a list of
// magnification labels, edge tools that hand out the edge points a test queues, the laser pointer,
// and the video panes' calls. Answers
// are public members; installed while it lives. A test of the video module itself overrides the
// functions whose real answers it needs.

#include "services/ScopedService.h"
#include "services/Video.h"
#include "string/String.h"

#include <cstdint>
#include <string>
#include <vector>

class VideoFake : public Video {
public:
    // The camera: none while present is false.
    bool currentMagnification(CameraMagnification& out) override
    {
        if (present)
            out = mag;
        return present;
    }
    double cameraSkew() override { return skew; }
    void crosshairOffset(double& x, double& y) override
    {
        x = offsetX;
        y = offsetY;
    }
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

    // The edge tools: one queued edge point per ENTER.
    bool isMultiEdgeMode() override { return multiEdge; }
    int32_t linePoints() override { return lines; }
    int32_t circlePoints() override { return circles; }
    int32_t arcPoints() override { return arcs; }
    int32_t requiredEdgePoints(int32_t requested, int32_t) override
    {
        return requiredEdges < 0 ? requested : requiredEdges;
    }
    int32_t requiredMultiEdgePoints(int32_t minimum) override { return requiredEdges < 0 ? minimum : requiredEdges; }
    bool isTargetPlaybackActive() override { return playbackActive; }
    bool isBasicToolMode() override { return basicTool; }
    void clearFeaturePoints() override { ++cleared; }
    void setFeaturePoints(const CountPtr<ProbedPointList>&) override {}
    bool currentEdgePoint(VideoEdgePoint& out) override
    {
        if (nextEdge >= edges.size())
            return false;
        const PosVec& at = edges[nextEdge++];
        out.position[0] = at.x();
        out.position[1] = at.y();
        out.position[2] = at.z();
        return true;
    }
    void enterHeightPoint() override { ++heightPoints; }
    int32_t saveTargetGroupHistory() override { return 0; }
    void restoreTargetGroupHistory(int32_t) override {}
    bool undoLastTargetGroup() override { return false; }
    void crosshairState(int32_t& mode, uint16_t& color) override
    {
        mode = crosshairMode;
        color = crosshairColour;
    }
    int32_t magHalvaneMode() override { return halvane; }
    void setMagHalvaneMode(int32_t) override {}
    void setCrosshairState(int32_t, uint16_t) override {}
    bool startPlaybackMode(const CountPtr<ProbedPointList>&, int32_t) override { return false; }
    void playRemainingTargets() override {}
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

    bool present = false;
    CameraMagnification mag;
    double skew = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int32_t tool = 0;

    std::vector<std::string> labels;
    int32_t current = -1;
    int32_t halvane = 1;
    bool hasOeData = false;
    double edgeZone = 0.0;
    double circle = 100.0;
    bool eightPoints = false;

    bool multiEdge = false;
    int32_t lines = 16;
    int32_t circles = 16;
    int32_t arcs = 16;
    // The points the edge tools' share asks for; below 0 the request (or the minimum) itself.
    int32_t requiredEdges = -1;
    bool playbackActive = false;
    bool basicTool = false;
    int cleared = 0;
    std::vector<PosVec> edges;
    size_t nextEdge = 0;
    int heightPoints = 0;
    int32_t crosshairMode = 2;
    uint16_t crosshairColour = 0xF800;
    int continued = 0;

    bool laser = false;

    std::vector<int> areas;
    bool hasHeld = false;
    double held[3] = {0.0, 0.0, 0.0};
    int startups = 0;

private:
    ScopedService<Video> mInstalled{this, video, setVideo};
};
