/*
 * Carries out one-line text commands from the host and answers on the same port. handleLine takes
 * a finished line, finds the first command word it begins with and runs the matching action: a key
 * event, a beep, a settings change or a reply built by one of the send methods. The position reply
 * draws on the entered point flagged by gLastEnteredPointNew and uses the flag up, so asking once
 * changes what the next request returns.
 */
#include "serial/Rs232PcCommandDevice.h"

#include "devices/AxisMotion.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/PointEntry.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "probes/windows/OeSetup.h"
#include "storage/SramApi.h"

#include <cstdio>
#include <cstring>

namespace {

// Several spellings may share one code, as "+" and "-" do with 15. No entry uses code 0, which
// keyCode keeps for an unknown name.
struct KeyName {
    const char* name;
    int32_t code;
};

// clang-format off
const KeyName kKeyNames[] = {
    {"W1", 1}, {"w1", 1}, {"WIDE1", 1}, {"W2", 2}, {"w2", 2}, {"WIDE2", 2}, {"P", 3}, {"p", 3}, {"PRINT", 3},
    {"0", 4}, {"1", 5}, {"2", 6}, {"3", 7}, {"4", 8}, {"5", 9}, {"6", 10}, {"7", 11}, {"8", 12}, {"9", 13},
    {".", 14}, {"+", 15}, {"-", 15}, {"E", 16}, {"e", 16}, {"ENTER", 16}, {"F", 17}, {"f", 17}, {"FINISH", 17},
    {"C", 18}, {"c", 18}, {"CANCEL", 18}, {"Q", 19}, {"q", 19}, {"QUIT", 19}, {"!", 20}, {"POWER", 20},
    {"R0", 21}, {"R1", 22}, {"R2", 23}, {"R3", 24}, {"R4", 25}, {"R5", 26}, {"R6", 27}, {"R7", 28}, {"R8", 29},
    {"R9", 30}, {"r0", 21}, {"r1", 22}, {"r2", 23}, {"r3", 24}, {"r4", 25}, {"r5", 26}, {"r6", 27}, {"r7", 28},
    {"r8", 29}, {"r9", 30}, {"REMOTE0", 21}, {"REMOTE1", 22}, {"REMOTE2", 23}, {"REMOTE3", 24}, {"REMOTE4", 25},
    {"REMOTE5", 26}, {"REMOTE6", 27}, {"REMOTE7", 28}, {"REMOTE8", 29}, {"REMOTE9", 30},
    {"R.", 31}, {"r.", 31}, {"REMOTE .", 31}, {"R+", 32}, {"R-", 32}, {"r+", 32}, {"r-", 32}, {"REMOTE +", 32},
    {"REMOTE -", 32}, {"RE", 33}, {"re", 33}, {"REMOTE ENTER", 33}, {"RF", 34}, {"rf", 34}, {"REMOTE FINISH", 34},
};
// clang-format on

const char* const kHelpLines[] = {
    "@[0|1|2|3|4|5|6|7|8|9|+|-|.|ENTER|FINISH|QUIT|CANCEL|PRINT|WIDE1|WIDE2 ...",
    " ... |REMOTE0|REMOTE1|REMOTE2|REMOTE3|REMOTE4|REMOTE5|REMOTE6|REMOTE7|REMOTE8|REMOTE9 ...",
    " ... |REMOTE .|REMOTE +|REMOTE -|REMOTE ENTER|REMOTE FINISH",
    "BEEP",
    "ENABLE POE",
    "HELP",
    "OE START TEST",
    "OE TEACH",
    "S",
    "s",
    "VERSION",
};

// The command words in the order they are tried; each matches a line that begins with it.
enum Word { kHelp, kKey, kBeep, kVersion, kOeStartTest, kOeTeach, kEnablePoe, kPositionLower, kPositionUpper };
// The index of a word here is its Word value, so both lists must change together. A longer word
// beginning with "s" or "S" has to stand before the last two, or they would catch it first.
const char* const kWords[] = {"HELP", "@", "BEEP", "VERSION", "OE START TEST", "OE TEACH", "ENABLE POE", "s", "S"};

// A linear value in the display format, appended without overrunning the line.
void appendLinear(char* line, size_t size, double mm)
{
    // Zeroed so that the field stays empty when there are no display settings to format with.
    char value[128] = {};
    if (gDisplaySettings.isValid())
        gDisplaySettings->formatLinear(mm).getChars(value, sizeof value);
    const size_t used = std::strlen(line);
    std::snprintf(line + used, size - used, "%s", value);
}

}  // namespace

int32_t Rs232PcCommandDevice::keyCode(const char* name)
{
    // The whole rest of the line must equal a name: "REMOTE ENTER" gives 33, while "ENTER " with a
    // trailing blank gives 0.
    for (const KeyName& key : kKeyNames) {
        if (std::strcmp(key.name, name) == 0)
            return key.code;
    }
    return 0;
}

void Rs232PcCommandDevice::handleLine(const char* line)
{
    if (!mEnabled || line[0] == '\0')
        return;
    int32_t word = -1;
    // Only the beginning is compared, so "BEEP now" beeps too; the loop ends at the first hit.
    for (int32_t i = 0; i < int32_t(std::size(kWords)) && word < 0; ++i) {
        if (std::strncmp(line, kWords[i], std::strlen(kWords[i])) == 0)
            word = i;
    }
    switch (word) {
    case kHelp:
        sendHelp();
        break;
    case kKey:
        // For "@1" the name is "1" and code 5 is posted. A bare "@" or an unknown name posts
        // nothing and gets no answer.
        if (line[1] != '\0') {
            if (const int32_t code = keyCode(line + 1))
                postKeyEvent(code, true);
        }
        break;
    case kBeep:
        playSound(1);
        break;
    case kVersion:
        sendVersion();
        break;
    case kOeStartTest:
        startOeTest();
        break;
    case kOeTeach:
        OeTeachStart(false);
        break;
    case kEnablePoe:
        if (gSetupSettings.isValid())
            gSetupSettings->setPoeEnabled(true);
        break;
    case kPositionLower:
    case kPositionUpper:
        sendPosition();
        break;
    default:
        break;
    }
}

void Rs232PcCommandDevice::sendHelp()
{
    for (const char* text : kHelpLines)
        sendLine(text);
}

void Rs232PcCommandDevice::sendVersion()
{
    sendLine("Tarvo");
    char version[64];
    std::snprintf(version, sizeof version, "v%s", gSystemConfig.getSoftwareVersion());
    sendLine(version);
}

void Rs232PcCommandDevice::startOeTest()
{
    if (!gSystemConfig.isOeBoardPresent())
        return;
    // The clear and reload come before the settings below, so the test values are set on top of
    // the reloaded state.
    sramClear();
    sramReload();
    if (gSetupSettings.isValid()) {
        gSetupSettings->setEncoderResolution(0, 0.00005);
        gSetupSettings->setEncoderResolution(1, 0.00005);
    }
    if (gDisplaySettings.isValid())
        gDisplaySettings->setMmDisplayRes(0.00005);
    gSystemConfig.setOeEnabled(true);
    if (gDisplaySettings.isValid())
        gDisplaySettings->setOeProbe(1);
    closeMainWindow();
}

void Rs232PcCommandDevice::sendPosition()
{
    // One line of at most 255 characters.
    char line[256] = "D, ";
    PosVec position;
    if (gLastEnteredPointNew) {
        std::strcpy(line, "A, ");
        position = gLastEnteredPoint.getPosition();
        // An entered point is reported once: the next request gets "D, " and the live position
        // unless the flag has been set again.
        gLastEnteredPointNew = false;
    } else {
        // The host asks between main-loop steps: the counts of now, not of the last step.
        serviceAxisMotion();
        gCoordinateConverter.getPartPosition(position);
    }
    appendLinear(line, sizeof line, position.x());
    // strncat takes the number of characters to add, not the buffer size, hence the remaining room
    // less one for the terminator.
    std::strncat(line, ", ", sizeof line - std::strlen(line) - 1);
    appendLinear(line, sizeof line, position.y());
    std::strncat(line, ", ", sizeof line - std::strlen(line) - 1);
    // Without a Z axis the third field is still sent, as zero, so the answer keeps three values.
    appendLinear(line, sizeof line, gSystemConfig.isZAxisEnabled() ? position.z() : 0.0);
    sendLine(line);
}
