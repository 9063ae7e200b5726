#pragma once
// The shared fake of the video module: a camera with one current magnification, a list of
// magnification labels, edge tools that hand out the edge points a test queues, lights and image
// values kept and clamped as the light controller keeps them, and the video panes' calls. Answers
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
    int32_t magnificationCount() override { return static_cast<int32_t>(labels.size()); }
    bool currentMagnification(String& label, int32_t& halvaneType) override
    {
        if (current < 0 || current >= magnificationCount())
            return false;
        label = String(labels[current].c_str());
        halvaneType = halvane;
        return true;
    }
    void reselectMagnification() override { ++reselected; }
    int32_t currentMagnificationIndex() override { return current; }
    bool magnificationLabel(int32_t index, String& label) override
    {
        if (index < 0 || index >= magnificationCount())
            return false;
        label = String(labels[index].c_str());
        return true;
    }
    void selectMagnification(int32_t index) override { chosen.push_back(index); }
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

    // The lights: each change of a lamp, level or segment is recorded in calls.
    int32_t getLevel(int32_t lamp) override { return level[lamp]; }
    void setLevel(int32_t lamp, int32_t value, bool save) override
    {
        value = clamp(value);
        level[lamp] = value;
        on[lamp] = value > 0;
        calls.push_back("level " + std::to_string(lamp) + " " + std::to_string(value) + (save ? " saved" : ""));
    }
    bool isLampOn(int32_t lamp) override { return on[lamp]; }
    void setLampOn(int32_t lamp, bool value) override
    {
        on[lamp] = value;
        calls.push_back("lamp " + std::to_string(lamp) + (value ? " on" : " off"));
    }
    void setSegment(int32_t segment, bool value, bool) override
    {
        segments = value ? segments | (1 << segment) : segments & ~(1 << segment);
        calls.push_back("segment " + std::to_string(segment) + (value ? " on" : " off"));
    }
    bool isSegmentOn(int32_t segment) override { return (segments & (1 << segment)) != 0; }
    int32_t getSegmentMask() override { return segments; }
    bool isLaserPointerOn() override { return laser; }
    void setLaserPointer(bool value) override { laser = value; }
    int32_t getContrast() override { return contrast; }
    void setContrast(int32_t value) override { contrast = clamp(value); }
    int32_t getBrightness() override { return brightness; }
    void setBrightness(int32_t value) override { brightness = clamp(value); }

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
    std::vector<int32_t> chosen;
    int reselected = 0;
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

    int32_t level[3] = {0, 0, 0};
    bool on[3] = {false, false, false};
    int32_t segments = 0;
    bool laser = false;
    int32_t contrast = 50;
    int32_t brightness = 50;
    std::vector<std::string> calls;

    std::vector<int> areas;
    bool hasHeld = false;
    double held[3] = {0.0, 0.0, 0.0};
    int startups = 0;

private:
    static int32_t clamp(int32_t value) { return value < 0 ? 0 : (value > 100 ? 100 : value); }
    ScopedService<Video> mInstalled{this, video, setVideo};
};
