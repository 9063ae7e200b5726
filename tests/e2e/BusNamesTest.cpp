// The bus's names as the program registers them: each command and event the libraries register at
// start is a constant of its owner's BusNames.h with that very text, and each constant is registered by
// the libraries, by the window, page or procedure that answers it once that opens, or is only
// asked or only raised.
#include "module/CommandBus.h"
#include "tarvo/AllBusNames.h"
#include "tarvo/Registration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using BusNameSet = std::set<std::string>;

void collectBusName(const char* name, void* data) { static_cast<BusNameSet*>(data)->insert(name); }

BusNameSet commandsOnTheBus()
{
    BusNameSet names;
    commandBus().forEachCommandName(collectBusName, &names);
    return names;
}

BusNameSet eventsOnTheBus()
{
    BusNameSet names;
    commandBus().events().forEachName(collectBusName, &names);
    return names;
}

template <class Name, std::size_t N>
BusNameSet busNameTexts(const Name (&names)[N])
{
    BusNameSet out;
    for (const Name& name : names)
        out.insert(name.text);
    return out;
}

// Registered once the window, page or procedure that answers them opens, or its module starts,
// not by the libraries.
const char* const kCommandsRegisteredLater[] = {
    "Cnc Test Button Handler",
    "Export 3D Error Comp",
    "Import 3D Error Comp",
    "Increment Zoom Position",
    "Joystick Pid Button Handler",
    "Load Cnc Pid Setup",
    "OeCrossCal",
    "OeCrossCalFinish",
    "OeCrossCalMeasureEdge",
    "OeDisable",
    "OeDistanceCal",
    "OeDistanceCalButton",
    "OeDistanceCalRepeat",
    "OeInstall",
    "OeTeach",
    "OeTeachEnable",
    "OeTeachNoSetup",
    "PID Button Handler",
    "SoftwareFenceButton",
    "Teach Joystick",
    "VideoDisable",
    "Zoom Button Handler",
};
const char* const kEventsRegisteredLater[] = {
    "Cnc Event Callback",   "Halvane Cal Event",   "MagChangeEvent",
    "OeProbeChange",        "ResetOeMode",         "Video Config Event",
    "Video DRO Move Event", "Video Options Event", "Video Archive Prop Event",
};
// Asked or raised, but nothing answers or listens yet.
const char* const kCommandsAskedOnly[] = {"Paint"};
const char* const kEventsRaisedOnly[] = {"Paint Diagnostics", "Probe State Changed"};

BusNameSet listedBusNames(std::initializer_list<const char* const*> ranges, std::initializer_list<std::size_t> sizes)
{
    BusNameSet out;
    auto size = sizes.begin();
    for (const char* const* range : ranges) {
        for (std::size_t i = 0; i < *size; ++i)
            out.insert(range[i]);
        ++size;
    }
    return out;
}

}  // namespace

TEST(BusNames, theLibrariesRegisterExactlyTheConstantsOfTheirNames)
{
    const BusNameSet commandsBefore = commandsOnTheBus();
    const BusNameSet eventsBefore = eventsOnTheBus();
    BusRegistrationScope scope;
    registerLibraries();
    const BusNameSet commands = commandsOnTheBus();
    const BusNameSet events = eventsOnTheBus();
    const BusNameSet commandConstants = busNameTexts(kAllCommandNames);
    const BusNameSet eventConstants = busNameTexts(kAllEventNames);
    ASSERT_FALSE(commandConstants.empty());
    ASSERT_FALSE(eventConstants.empty());

    // What the libraries registered, and not a test before this one, has its constant.
    for (const std::string& name : commands) {
        if (!commandsBefore.contains(name)) {
            EXPECT_TRUE(commandConstants.contains(name)) << "command \"" << name << "\" has no constant";
        }
    }
    for (const std::string& name : events) {
        if (!eventsBefore.contains(name)) {
            EXPECT_TRUE(eventConstants.contains(name)) << "event \"" << name << "\" has no constant";
        }
    }

    // Each constant is registered by the libraries or listed above, and not both.
    const BusNameSet commandsElsewhere =
        listedBusNames({kCommandsRegisteredLater, kCommandsAskedOnly},
                       {std::size(kCommandsRegisteredLater), std::size(kCommandsAskedOnly)});
    const BusNameSet eventsElsewhere = listedBusNames(
        {kEventsRegisteredLater, kEventsRaisedOnly}, {std::size(kEventsRegisteredLater), std::size(kEventsRaisedOnly)});
    for (const std::string& name : commandConstants)
        EXPECT_NE(commands.contains(name), commandsElsewhere.contains(name)) << "command \"" << name << "\"";
    for (const std::string& name : eventConstants)
        EXPECT_NE(events.contains(name), eventsElsewhere.contains(name)) << "event \"" << name << "\"";
    for (const std::string& name : commandsElsewhere)
        EXPECT_TRUE(commandConstants.contains(name)) << "listed command \"" << name << "\" has no constant";
    for (const std::string& name : eventsElsewhere)
        EXPECT_TRUE(eventConstants.contains(name)) << "listed event \"" << name << "\" has no constant";
}

// A constant's text is the system's own: stored part programs, the host shell and peers use these.
TEST(BusNames, theConstantsKeepTheTextsPeersAndStoredProgramsUse)
{
    EXPECT_STREQ(cmd::kZeroAxis.text, "Zero Axis");
    EXPECT_STREQ(cmd::kGetInchMmBitmap.text, "Get Inch / MM Bitmap");
    EXPECT_STREQ(cmd::kTarvoMain.text, "Tarvo_Main");
    EXPECT_STREQ(cmd::kPaint.text, "Paint");
    EXPECT_STREQ(evt::kPaint.text, "Paint");
    EXPECT_STREQ(evt::kShowFlEvent.text, "Show FL Event");
    EXPECT_STREQ(evt::kCncEventCallback.text, "Cnc Event Callback");
}
