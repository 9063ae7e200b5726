#pragma once
// Every geometry test starts from the start-up state: frames 0 and 1, frame 1 current, fresh
// settings objects (SettingsSandbox), a fresh Datum and coordinate converter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SettingsSandbox.h"
#include "support/fakes/PartModelFake.h"

#include "containers/CountPtr.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "support/fakes/ConversionCameraFake.h"

// A current magnification a test sets; none while present is false.
using FakeCamera = ConversionCameraFake;

class GeometryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSettings = std::make_unique<SettingsSandbox>();
        // The tests count in micrometres on every axis, Q included (its teach distance over counts).
        for (int32_t axis = 0; axis < 3; ++axis)
            setup().setEncoderResolution(axis, 0.001);
        setup().setQTeachDistance(1.0);
        setup().setEncoderResolution(3, 1000.0);
        // Results follow the current frame unless a test locks them (the unit's default locks).
        setup().setLockFeatures(false);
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
        mSettings.reset();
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

    SetupSettings& setup() { return mSettings->setup(); }

    std::unique_ptr<SettingsSandbox> mSettings;
    PartModelFake mFeatures;

    static void expectNear(const Data3& a, const Data3& b, double tolerance)
    {
        EXPECT_NEAR(a.x(), b.x(), tolerance);
        EXPECT_NEAR(a.y(), b.y(), tolerance);
        EXPECT_NEAR(a.z(), b.z(), tolerance);
    }
};
