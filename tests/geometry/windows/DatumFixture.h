#pragma once
// The coordinate-system steps and undo on the fake host with the real program manager, datum and
// frames (the part programs' fixture), the step kinds registered and an empty feature list.

#include "ProgramFixture.h"

#include "containers/CountPtr.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumOperations.h"
#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/GeometryWindows.h"
#include "storage/TokenFile.h"
#include "support/RecordBytes.h"
#include "support/fakes/PartModelFake.h"
#include "support/fakes/RecordingDatumClient.h"

#include <cstdint>
#include <string>
#include <vector>

class DatumTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerDatumSteps();
    }
    void TearDown() override { ProgramTest::TearDown(); }

    void startRecording()
    {
        // A name of its own each time: a stopped recording is kept under its name.
        static int counter = 0;
        sNames.push_back("Datum" + std::to_string(++counter));
        gProgramControl.record();
        ASSERT_TRUE(gProgramManager.isRecording());
    }
    // A copy of the current frame installed under the next id, as a change of the system does.
    static int32_t installCopy()
    {
        CountPtr<RefFrame> current;
        EXPECT_TRUE(findCurrentRefFrame(current));
        CountPtr<RefFrame> copy(new RefFrame(current));
        EXPECT_TRUE(installNewFrame(copy));
        return gCurrentRefFrame;
    }

    PartModelFake mFeatures;
    RecordingDatumClient mDatumClient;  // the frames installed and the title's prompt
};

using Bytes = RecordBytes;
