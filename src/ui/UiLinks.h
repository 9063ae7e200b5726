#pragma once
// The toolkit's bounded text drawing: the font stack draws it; the toolkit tests put in an object
// that records each text with its box and colour. The program's state the toolkit reads is the
// unit state (services/UnitState.h).
//
// The settings the toolkit reads ("TouchZone", "TsRepeatDelay", the access level) come from the
// settings objects directly; the helpers below give their defaults while no object exists.

#include "string/String.h"

#include <cstdint>

class DeviceContext;

class UiLinks {
public:
    virtual ~UiLinks() = default;

    // Bounded text of the current drawing state: one line cut at the box edge (the number of
    // characters drawn), and several lines spread over the box.
    virtual int32_t drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                 int32_t bottom, bool centreVertically, bool measureOnly);
    virtual void drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                   int32_t bottom, bool measureOnly, int32_t underlineCount);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
UiLinks& uiLinks();
void setUiLinks(UiLinks* links);

// "TouchZone" in pixels (5 without settings); a negative setting counts as 0.
int32_t uiTouchZone();
// "TsRepeatDelay" in milliseconds (150 without settings).
int32_t uiRepeatDelay();
// The current access level 0..3.
int32_t uiAccessLevel();
// The host's tick count in milliseconds.
uint32_t uiTickCount();

// One log line for a command whose answer could not be read, unless the line just before it
// was the same: a faulty handler asked at every paint must not flood the log.
void logBadAnswer(const char* command, const char* what);
// Forgets the last bad answer logged, so that the next one is logged again.
void forgetBadAnswer();

class QuickString;

// Whether a control is enabled: not disabled, allowed at the current access level and answered
// true by its enabled query; an alternative query can open it when that fails. A query answers
// a long in output cell 0; an empty name is not asked.
// What a masked control shows of its text: one star per character, however long the text.
String maskedText(uint32_t length);

bool isControlEnabled(bool disabled, int32_t requiredLevel, const QuickString& enabledCommand,
                      const QuickString& altEnabledCommand);
