#pragma once
// The shared fake of the camera the position conversion reads: one current magnification (none
// while present is false), the skew, the crosshair offset, an edge at the crosshair and the
// Halvane calibration's tool. Answers are public members; installed while it lives.

#include "geometry/core/ConversionSources.h"
#include "services/ScopedService.h"

class ConversionCameraFake : public ConversionCamera {
public:
    bool currentMagnification(CameraMagnification& out) override
    {
        if (present)
            out = mag;
        return present;
    }
    double skew() override { return cameraSkew; }
    void crosshairOffset(double& x, double& y) override
    {
        x = offsetX;
        y = offsetY;
    }
    bool edgeOffsetAtCrosshair(double& u, double& v) override
    {
        if (hasEdge) {
            u = edgeU;
            v = edgeV;
        }
        return hasEdge;
    }
    bool isHalvaneCalibrating() override { return halvaneCalibrating; }

    bool present = false;
    CameraMagnification mag;
    double cameraSkew = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    bool hasEdge = false;
    double edgeU = 0.0;
    double edgeV = 0.0;
    bool halvaneCalibrating = false;

private:
    ScopedService<ConversionCamera> mInstalled{this, conversionCamera, setConversionCamera};
};
