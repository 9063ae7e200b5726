#pragma once
// Every geometry test starts from the start-up state: frames 0 and 1, frame 1 current, a fresh
// Datum and the neighbouring services at their start values.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/CoordinateConverter.h"
#include "geometry/Datum.h"
#include "geometry/NeighbourServices.h"
#include "geometry/RefFrame.h"

class GeometryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetNeighbourServices();
        installStartupRefFrames();
        gPalletRefFrames.removeAll();
        gProgramRefFrames.removeAll();
        gDatum = new Datum;
        gCoordinateConverter = CoordinateConverter();
    }
    void TearDown() override
    {
        gDatum = nullptr;
        gRefFrames.removeAll();
        gPalletRefFrames.removeAll();
        gProgramRefFrames.removeAll();
        resetNeighbourServices();
    }

    // A frame rotated by angle about Z, then tilted about the new X, with its origin at origin.
    static CountPtr<RefFrame> tiltedFrame(double angle, double tilt, const PosVec& origin)
    {
        CountPtr<RefFrame> frame(new RefFrame);
        UnitVec x(std::cos(angle), std::sin(angle), 0.0);
        UnitVec y0(-std::sin(angle), std::cos(angle), 0.0);
        UnitVec z0(0.0, 0.0, 1.0);
        Vec3 y = Vec3(y0 * std::cos(tilt)) + Vec3(z0 * std::sin(tilt));
        UnitVec yu(y);
        UnitVec zu(x, yu);
        frame->setVectors(zu, x, yu);  // prime 2: primary Z, secondary X, tertiary Y
        frame->setOrigin(origin);
        return frame;
    }

    static void expectNear(const Data3& a, const Data3& b, double tolerance)
    {
        EXPECT_NEAR(a.x(), b.x(), tolerance);
        EXPECT_NEAR(a.y(), b.y(), tolerance);
        EXPECT_NEAR(a.z(), b.z(), tolerance);
    }
};
