/*
 * Answers the optical edge's questions about the camera from the current magnification, looked up
 * afresh on each call, so a change of magnification needs no notice here. The one object keeps no
 * state of its own, and videoOeCamera hands out a reference to it.
 */
#include "video/core/OeCameraAnswer.h"

#include "probes/core/OpticalEdgeSources.h"
#include "video/core/Magnification.h"

namespace {

class MagnificationOeCamera final : public OeCamera {
public:
    bool hasMagnification() override { return getCurMagIndex() >= 0; }
    bool currentOeData(MagOeData& out) override
    {
        // out is left untouched without a current magnification, so the caller must check the
        // result.
        CountPtr<Magnification> mag;
        if (!gMagnificationList.getCurrentMag(mag))
            return false;
        out = mag->mOeData;
        return true;
    }
    bool storeOeData(const MagOeData& data) override { return setCurMagOeData(data); }
    // 100 and four points without a magnification, as the circle always had.
    double circleTravel() override
    {
        CountPtr<Magnification> mag;
        return gMagnificationList.getCurrentMag(mag) ? mag->mAcMaxDiameter : 100.0;
    }
    bool isEightPointCircle() override
    {
        CountPtr<Magnification> mag;
        return gMagnificationList.getCurrentMag(mag) && mag->mAcUse8Pts;
    }
};

MagnificationOeCamera gCamera;

}  // namespace

OeCamera& videoOeCamera() { return gCamera; }
