/*
 * Replays a send of feature values as a program step and keeps it as a token record. Feature ids
 * and value names live in two separate lists: a run marks the features by id and then sends the
 * names, and the page shows both. Saving writes the two counts ahead of the numbered entries, and
 * loading uses those counts to read the entries back in order. The constructors fill only names;
 * the ids come through featureIds() or from a loaded record.
 */
#include "programs/core/ProgramStepSend.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramIcons.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

#include <cstdio>

namespace {

// Far beyond what a hand send marks; a larger count is not a record this unit wrote.
constexpr int32_t kMaxEntries = 100000;

// Names and ids run along a row from L + 120 and wrap before x passes 620.
constexpr int32_t kRowStart = 120;
constexpr int32_t kAdvance = 40;
// An absolute x, while kRowStart counts from the step's left edge. With left at 0 the entries
// start at 120, 160 and so on up to 600, so a row holds 13; the next x, 640, is past the limit.
constexpr int32_t kWrapX = 620;
constexpr int32_t kRowStep = 20;

// x and y are the place of the next entry and change only by the fixed steps here, since
// drawString gets copies. The wrap comes after the drawing, so a row that has just filled up
// leaves y on the next one.
void drawWrapped(DeviceContext& context, const String& text, int32_t left, int32_t& x, int32_t& y)
{
    int32_t penX = x;
    int32_t penY = y;
    drawString(context, text, penX, penY);
    x += kAdvance;
    if (x > kWrapX) {
        x = left + kRowStart;
        y += kRowStep;
    }
}

}  // namespace

// A null name still adds one entry, the empty string.
ProgramStepSend::ProgramStepSend(const char* name) { mNames.append(String(name != nullptr ? name : "")); }

ProgramStepSend::ProgramStepSend(const String& name) { mNames.append(name); }

ProgramStepSend::ProgramStepSend(const Array<String>& names) : mNames(names) {}

String ProgramStepSend::getDisplayName() { return lookupText("ListSendStep"); }

ScrBitmap* ProgramStepSend::getIcon() { return &gSendStepBitmap; }

void ProgramStepSend::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    for (uint32_t i = 0; i < mFeatureIds.count(); ++i) {
        int32_t id = 0;
        if (mFeatureIds.get(i, id))
            programClient().markFeature(id);
    }
    // This call gets names but no ids, so the features have to be marked before it.
    programClient().sendAxisValues(mNames);
    result = new ExecuteStepResultNextStep;
}

void ProgramStepSend::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFontSize(20);
    context.setColor(0);
    context.setFont(0);
    const int32_t left = r.getLeft();
    int32_t penX = left + 20;
    int32_t penY = r.getTop() + 55;
    drawString(context, lookupText("SendListCoefs"), penX, penY);
    int32_t rowX = left + kRowStart;
    int32_t rowY = r.getTop() + 55;
    for (uint32_t i = 0; i < mNames.count(); ++i) {
        String name;
        mNames.get(i, name);
        drawWrapped(context, name, left, rowX, rowY);
    }
    // Counted from where the names ended, so wrapped names push the ids down. Nine names stay on
    // one row and the label lands 40 below it; 13 names have already wrapped, which makes it 60.
    rowY += 40;
    penX = left + 20;
    penY = rowY;
    drawString(context, lookupText("SendListFeats"), penX, penY);
    rowX = left + kRowStart;
    for (uint32_t i = 0; i < mFeatureIds.count(); ++i) {
        int32_t id = 0;
        mFeatureIds.get(i, id);
        char text[16];
        std::snprintf(text, sizeof text, "%d ", id);
        drawWrapped(context, String(text), left, rowX, rowY);
    }
    context.popState();
    Control::setDirty(false);
}

bool ProgramStepSend::save(TokenFile& file)
{
    TokenScope scope(file, "SendStep");
    if (!scope.entered())
        return false;
    // The counts go first because load() needs them before it can ask for the numbered entries.
    if (!file.writeInt("action", mAction) || !file.writeInt("idcnt", int32_t(mFeatureIds.count())) ||
        !file.writeInt("coefcnt", int32_t(mNames.count())))
        return false;
    char name[24];
    for (uint32_t i = 0; i < mFeatureIds.count(); ++i) {
        int32_t id = 0;
        mFeatureIds.get(i, id);
        std::snprintf(name, sizeof name, "Ix%u", i);
        if (!file.writeInt(name, id))
            return false;
    }
    for (uint32_t i = 0; i < mNames.count(); ++i) {
        String text;
        mNames.get(i, text);
        std::snprintf(name, sizeof name, "Cx%u", i);
        if (!file.writeString(name, text))
            return false;
    }
    return true;
}

bool ProgramStepSend::load(TokenFile& file)
{
    TokenScope scope(file, "SendStep");
    int32_t action = 0;
    int32_t idCount = 0;
    int32_t nameCount = 0;
    if (!scope.entered() || !file.read("action", &action, 4) || !file.read("idcnt", &idCount, 4) ||
        !file.read("coefcnt", &nameCount, 4))
        return false;
    mAction = action;
    // A negative count reads no entries; a huge one stops at the first missing entry anyway, but
    // is bounded so that a hostile file cannot make the loop run for billions of look-ups.
    idCount = idCount < 0 ? 0 : (idCount > kMaxEntries ? kMaxEntries : idCount);
    nameCount = nameCount < 0 ? 0 : (nameCount > kMaxEntries ? kMaxEntries : nameCount);
    char name[24];
    // The old lists go only after the action and both counts were read, so a record refused above
    // leaves the step unchanged.
    mFeatureIds.removeAll();
    for (int32_t i = 0; i < idCount; ++i) {
        int32_t id = 0;
        std::snprintf(name, sizeof name, "Ix%d", i);
        if (!file.read(name, &id, 4))
            break;
        mFeatureIds.append(id);
    }
    mNames.removeAll();
    for (int32_t i = 0; i < nameCount; ++i) {
        String text;
        std::snprintf(name, sizeof name, "Cx%d", i);
        if (!file.readString(name, text))
            break;
        mNames.append(text);
    }
    // Also reached when entries ran out early: the step then holds those read before the gap.
    return true;
}
