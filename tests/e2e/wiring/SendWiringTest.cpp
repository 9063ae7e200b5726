// The send prompt's links: the send steps. The checks run inside the one run of the program
// (WiringRun.h).
#include "WiringRun.h"

#include "clientex/HostShell.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "platform/host/FakeHost.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStepSend.h"
#include "programs/send/SendPromptSelection.h"
#include "programs/send/SendPromptService.h"
#include "screens/core/ExtraMenuClient.h"
#include "services/SendPrompt.h"
#include "string/String.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The send steps: a hand send recorded while a program is recorded, the recorded step marking
// its feature and handing its names to the data output when it runs, the send prompt step's kind
// for the loader, the extra menu's selection window and the tab command on the current selection.
void sendStepsReachTheFeaturesAndTheOutput()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    const CountPtr<Feature> keptLast = gLastFeature;
    gLastFeature = point;
    gProgramManager.beginRecording();
    EVT_SendEventName("SendTwo");
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    auto* send = last.isValid() ? dynamic_cast<ProgramStepSend*>(&*last) : nullptr;
    ASSERT_NE(send, nullptr) << "SendTwo recorded a send step";
    EXPECT_EQ(send->names().count(), 2u);
    EXPECT_EQ(send->featureIds().count(), 1u) << "the current feature, marked";
    gProgramControl.stop();
    point->setMarked(false);
    CountPtr<ExecuteStepResult> result;
    send->execute(result, 1);
    EXPECT_TRUE(point->isMarked()) << "the run marked the step's feature";
    point->setMarked(false);
    EXPECT_TRUE(makeStep(String("ProgramStepSendPrompt")).isValid());

    // The extra menu's window over the current feature; QUIT closes it, unsent.
    auto* host = static_cast<FakeHost*>(shellHost());
    ASSERT_NE(host, nullptr);
    host->pause(100);
    host->keyDown(0x1B);
    EXPECT_EQ(&sendPrompt(), &sendPromptService());
    extraMenuClient().openSendPrompt();
    EXPECT_EQ(gSendPromptSelection, nullptr) << "the window's selection went with it";
    ParamList in, out;
    in.setShort(0, int16_t(2));
    EXPECT_EQ(CMD_Execute("SendPromptButton", in, out), 0) << "no selection: nothing";
    gLastFeature = keptLast;
    gFeatureList->clear();
}

const Links kSendLinks{
    {"send steps", sendStepsReachTheFeaturesAndTheOutput},
};

}  // namespace
}  // namespace wiring
