/*
 * Gathers what the controls need from outside: replaceable text drawing, settings with fallback
 * values, the access level and the tick count. It also decides whether a control is enabled,
 * asking by command where one is given, and logs queries that bring no answer without repeating
 * the same line.
 */
#include "ui/UiLinks.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "string/QuickString.h"

namespace {

constexpr int32_t kDefaultTouchZone = 5;
constexpr int32_t kDefaultRepeatDelay = 150;

UiLinks gDefaultLinks;
UiLinks* gLinks = &gDefaultLinks;
QuickString gLastBadAnswer;

}  // namespace

int32_t UiLinks::drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                              int32_t bottom, bool centreVertically, bool measureOnly)
{
    // Without the leading :: the method would call itself without end.
    return ::drawTextLine(context, text, left, right, top, bottom, centreVertically, measureOnly);
}

void UiLinks::drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                int32_t bottom, bool measureOnly, int32_t underlineCount)
{
    ::drawMultilineText(context, text, left, right, top, bottom, measureOnly, underlineCount);
}

UiLinks& uiLinks() { return *gLinks; }

void setUiLinks(UiLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }

int32_t uiTouchZone()
{
    int32_t zone = gSetupSettings.isValid() ? gSetupSettings->getTouchZone() : kDefaultTouchZone;
    return zone < 0 ? 0 : zone;
}

int32_t uiRepeatDelay() { return gSetupSettings.isValid() ? gSetupSettings->getTsRepeatDelay() : kDefaultRepeatDelay; }

int32_t uiAccessLevel() { return gSystemConfig.getPasswordLevel(); }

uint32_t uiTickCount() { return deviceTickCount(); }

void logBadAnswer(const char* command, const char* what)
{
    QuickString line(command);
    line += ": ";
    line += what;
    // Only the latest line is remembered, so a query failing repeatedly logs once, but failures in
    // the order A, A, B, A log A, B and A.
    if (line == gLastBadAnswer)
        return;
    gLastBadAnswer = line;
    gOtLog << "Command " << command << " answered no " << what << '\n';
}

// After this the same failure is logged again.
void forgetBadAnswer() { gLastBadAnswer = QuickString(); }

String maskedText(uint32_t length)
{
    String stars;
    for (uint32_t i = 0; i < length; ++i)
        stars += static_cast<String::Char>('*');
    return stars;
}

namespace {

bool askEnabledQuery(const QuickString& command)
{
    ParamList input;
    ParamList output;
    CMD_Execute(command.c_str(), input, output);
    int32_t answer = 0;
    try {
        output.getLong(0, answer);
    } catch (const ParamError&) {
        // A query without a readable answer counts as disabled.
        logBadAnswer(command.c_str(), "enabled state");
        return false;
    }
    return answer != 0;
}

}  // namespace

bool isControlEnabled(bool disabled, int32_t requiredLevel, const QuickString& enabledCommand,
                      const QuickString& altEnabledCommand)
{
    if (disabled)
        return false;
    bool enabled = uiAccessLevel() >= requiredLevel;
    // The main query is sent only when the access level suffices.
    if (enabled && enabledCommand.length() > 0)
        enabled = askEnabledQuery(enabledCommand);
    // The alternative query can still enable the control after either refusal: with level 1 where
    // 2 is required, an answer of 1 here gives true. Only the disabled flag rules it out
    // beforehand.
    if (!enabled && altEnabledCommand.length() > 0)
        enabled = askEnabledQuery(altEnabledCommand);
    return enabled;
}
