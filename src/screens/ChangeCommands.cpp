/*
 * Lets the operator change how the last feature is built, fitted, typed or toleranced. The two
 * opening commands gather the choices for gLastFeature and show them in one popup, or run a sole
 * construction again at once. The popup keeps no feature: a touched entry executes a command by
 * name with a number in parameter 0, and the button commands read that number, look at
 * gLastFeature afresh, apply the choice and close the popup. gChangePopup and gAutoDroEnabled are
 * shared by all of this; opening sets the flag to false, dismissing sets it back to true.
 */
#include "screens/ChangeCommands.h"

#include "constructions/Construction.h"
#include "containers/DeQueue.h"
#include "devices/Sound.h"
#include "features/AngleFeature.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/MathFeat.h"
#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/ScrPoint.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainMeasureLinks.h"
#include "screens/MainState.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <algorithm>

namespace {

constexpr int32_t kPopupWidth = 400;
constexpr int32_t kEntryHeight = 40;
constexpr int32_t kAngleTypes = 4;
constexpr uint16_t kPopupFill = 0x5995;
constexpr uint16_t kEntryFill = 0xFFFF;
constexpr uint16_t kCurrentFill = 0xF1FF;
constexpr uint16_t kEdge = 0x18C6;

// The popup a change command put up, while it is on the desktop.
CountPtr<Control> gChangePopup;

// Decides whether a choice number means an angle type or a place in the construction list. The
// command that fills the popup and the one that handles the choice both ask here, so they agree on
// that meaning.
bool isAngleWithPoints(Feature& feature)
{
    return feature.getType() == 0 && feature.getPointCount() >= 1 && dynamic_cast<AngleFeature*>(&feature) != nullptr;
}

void requestFullPaint()
{
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
}

// Without a desktop it returns before anything changes, so the flag is not left false with no
// popup to restore it.
void openPopup(const Array<int32_t>& candidates, int32_t currentCandidate, const Array<CountPtr<String>>& options,
               int32_t currentOption, const char* optionCommand)
{
    if (!gDesktop.isValid())
        return;
    // The old popup must go before the flag is set below, because dismiss sets gAutoDroEnabled to
    // true.
    if (gChangePopup.isValid())
        static_cast<ChangeChoicePopup&>(*gChangePopup).dismiss();
    playSound(1);
    gAutoDroEnabled = false;
    gChangePopup = new ChangeChoicePopup(candidates, currentCandidate, "Change Magic Type Button", options,
                                         currentOption, optionCommand);
    gDesktop->addChild(gChangePopup);
    gChangePopup->setDirty(true);
}

// What every command that handles a choice does last.
void closePopup()
{
    // Set here as well as in dismiss, so the flag comes back even when the command ran without a
    // popup.
    gAutoDroEnabled = true;
    if (gChangePopup.isValid())
        static_cast<ChangeChoicePopup&>(*gChangePopup).dismiss();
}

// Gives the first match, so of two equal texts the earlier one is marked. With no match it gives
// 0, which marks the first entry.
int32_t indexOfText(const Array<CountPtr<String>>& texts, const String& wanted)
{
    for (uint32_t i = 0; i < texts.count(); ++i) {
        CountPtr<String> text;
        if (texts.get(i, text) && text.isValid() && *text == wanted)
            return int32_t(i);
    }
    return 0;
}

}  // namespace

ChangeChoicePopup::ChangeChoicePopup(const Array<int32_t>& candidates, int32_t currentCandidate,
                                     const char* candidateCommand, const Array<CountPtr<String>>& options,
                                     int32_t currentOption, const char* optionCommand)
    : mCandidates(candidates), mCurrentCandidate(currentCandidate), mCandidateCommand(candidateCommand),
      mOptions(options), mCurrentOption(currentOption), mOptionCommand(optionCommand)
{
    // Height follows the number of entries up to 13: three give 3 * 40 + 20 = 140, thirteen or
    // more give 540. The 20 is the margin of 10 above and below the entries.
    const int32_t entries = std::min<int32_t>(int32_t(mCandidates.count() + mOptions.count()), 13);
    setRect(ScrRect(kPopupWidth, entries * kEntryHeight + 20, 0, 0, ScrRect::kCentred));
}

ChangeChoicePopup::~ChangeChoicePopup() = default;

// Entries are numbered through both lists, candidates first. Entry 2 starts 10 + 2 * 40 = 90 below
// the frame's top and is 36 high, which leaves a gap of 4 to the next. Painting and touch both use
// this, so they cannot drift apart. The cast is there because getRect is called on a non-const
// object.
ScrRect ChangeChoicePopup::entryRect(int32_t entry) const
{
    ScrRect frame(*const_cast<ChangeChoicePopup*>(this)->getRect());
    return ScrRect(frame.getLeft() + 10, frame.getTop() + 10 + entry * kEntryHeight, kPopupWidth - 20, kEntryHeight - 4,
                   ScrRect::kOriginSize);
}

// Can be called again without harm: the global is cleared only while it holds this popup, and the
// desktop is touched only while the popup is its child.
void ChangeChoicePopup::dismiss()
{
    // Keeps the popup alive to the end of the method. Clearing the global and leaving the desktop
    // can drop the other references, while this is still used below.
    CountPtr<Control> self = gChangePopup;
    if (gChangePopup.isValid() && &*gChangePopup == this)
        gChangePopup = nullptr;
    gAutoDroEnabled = true;
    if (gDesktop.isValid() && gDesktop->hasChild(this)) {
        gDesktop->removeChild(this);
        gDesktop->setDirty(true);
    }
}

bool ChangeChoicePopup::touchPress(const ScrPoint& point, int32_t)
{
    // A touch outside the frame cancels: the popup closes and no command runs.
    if (!getRect()->contains(point)) {
        dismiss();
        repaintPartial();
        return true;
    }
    const int32_t count = int32_t(mCandidates.count() + mOptions.count());
    for (int32_t entry = 0; entry < count; ++entry) {
        if (!entryRect(entry).contains(point))
            continue;
        ParamList input, output;
        const bool candidate = entry < int32_t(mCandidates.count());
        // An option sends its place in its own list: with two candidates, entry 3 sends 1. A
        // candidate sends the type number stored in the list instead, not its place.
        int32_t value = entry - int32_t(mCandidates.count());
        if (candidate)
            mCandidates.get(uint32_t(entry), value);
        input.setShort(0, uint16_t(value));
        String command = candidate ? mCandidateCommand : mOptionCommand;
        char name[64] = {};
        command.getChars(name, sizeof(name));
        // The button commands end in closePopup, which can release this popup, so no member may be
        // read after the call.
        CMD_Execute(name, input, output);
        return true;
    }
    // A touch in the margin or between two entries leaves the popup open.
    return true;
}

void ChangeChoicePopup::paint(DeviceContext& context, int16_t, int16_t, int32_t)
{
    ScrRect frame(*getRect());
    context.fillRect(frame.getLeft(), frame.getRight(), frame.getTop(), frame.getBottom(), kPopupFill);
    const int32_t count = int32_t(mCandidates.count() + mOptions.count());
    // Saves the context so that the font size and colour set for the entries do not reach what is
    // drawn afterwards.
    context.pushState();
    context.setFontSize(20);
    for (int32_t entry = 0; entry < count; ++entry) {
        const ScrRect box = entryRect(entry);
        // Stops at the first entry that does not fit. In the highest frame of 540, entry 12 ends
        // at 526 and is drawn, entry 13 would end at 566.
        if (box.getBottom() > frame.getBottom())
            break;
        const bool candidate = entry < int32_t(mCandidates.count());
        const int32_t index = candidate ? entry : entry - int32_t(mCandidates.count());
        const bool current = index == (candidate ? mCurrentCandidate : mCurrentOption);
        context.fillRect(box.getLeft(), box.getRight(), box.getTop(), box.getBottom(),
                         current ? kCurrentFill : kEntryFill);
        drawFrame(context, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), kEdge, false, 0, 0, 1, 0);
        String text;
        if (candidate) {
            int32_t type = 0;
            mCandidates.get(uint32_t(entry), type);
            text = String(type);
        } else {
            CountPtr<String> option;
            if (mOptions.get(uint32_t(index), option) && option.isValid())
                text = *option;
        }
        context.setColor(0);
        drawText(context, text, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), true, true, 0);
    }
    context.popState();
    setDirty(false);
}

// Runs the construction again on the last feature's parents. They are looked up by name in the
// feature list and copied into the measure frame of the present result, so the construction sees
// them all in one frame and the parent features stay untouched. A result without parent names runs
// with an empty list.
bool reconstructSelected(const CountPtr<Construction>& construction)
{
    if (!gLastFeature.isValid() || !construction.isValid() || !gFeatureList.isValid())
        return false;
    CountPtr<MathFeat> result = gLastFeature->getMathFeat();
    if (!result.isValid())
        return false;
    const CountPtr<RefFrame> frame = result->getMeasureFrame();
    CountPtr<ParentNameList> names = result->getParentNames();
    ParentResults parents;
    if (names.isValid()) {
        for (auto* node = names->firstPos(); names->validPos(node); node = names->nextPos(node)) {
            CountPtr<String> name;
            CountPtr<Feature> parent;
            // One parent missing from the list, or without a result, ends the attempt, since the
            // construction would otherwise run on an incomplete set.
            if (!names->getPos(node, name) || !name.isValid() || !gFeatureList->findByName(*name, parent) ||
                !parent.isValid())
                return false;
            CountPtr<MathFeat> parentResult = parent->getMathFeat();
            CountPtr<MathFeat> copy;
            if (!parentResult.isValid() || !parentResult->cloneInFrame(copy, frame) || !copy.isValid())
                return false;
            parents.append(copy);
        }
    }
    // On a copy, so that a failing construction leaves the feature's result as it was.
    CountPtr<MathFeat> output;
    result->clone(output);
    // The output is checked again after the run, as the construction is handed the pointer itself
    // and could leave it empty.
    if (!output.isValid() || !construction->run(parents, output) || !output.isValid())
        return false;
    // Result and construction are replaced together, and only after success, so the feature does
    // not name a construction that did not produce its result.
    gLastFeature->setMathFeat(output);
    gLastFeature->setConstruction(construction);
    return true;
}

// Fills the option list from one of two sources: the construction list if it has entries, else the
// fit names of a measured feature. The command name is picked alongside, because it decides how
// the option's number is read later. Magic candidates are added independently of this.
int32_t changeTypeCommand(ParamList&, ParamList&, ParamList&)
{
    if (gLastFeature.isValid() && gLastFeature->isDrel())
        showMessageBox(currentText("RelatedDatumNotChanged"), 4, 1, 10, nullptr, true, 400, 170);
    if (!gLastFeature.isValid()) {
        repaintPartial();
        return 0;
    }
    Feature& feature = *gLastFeature;
    Array<CountPtr<String>> options;
    int32_t current = 0;
    const char* command = "";
    CountPtr<ConstructionList> constructions = feature.getConstructionList();
    if (constructions.isValid() && constructions->count() > 0) {
        // One construction leaves nothing to choose, so it is run again straight away. A feature
        // that has none set counts as a failure here, because reconstructSelected refuses an empty
        // pointer.
        if (constructions->count() == 1) {
            playSound(1);
            if (!reconstructSelected(feature.getConstruction()))
                CMD_Execute("Signal Construction Failure");
            requestFullPaint();
        } else {
            command = "Change Type Button";
            auto* angle = dynamic_cast<AngleFeature*>(&feature);
            if (angle != nullptr && isAngleWithPoints(feature)) {
                for (int32_t type = 0; type < kAngleTypes; ++type)
                    options.append(CountPtr<String>(new String(AngleFeature::getAngleTypeName(type))));
                current = angle->getAngleType();
            } else {
                CountPtr<Construction> used = feature.getConstruction();
                const String usedText = used.isValid() ? used->getText() : String();
                for (uint32_t i = 0; i < constructions->count(); ++i) {
                    CountPtr<Construction> each;
                    constructions->get(i, each);
                    // An empty entry is added as blank text rather than skipped, so that an
                    // option's number stays equal to its place in the construction list, which is
                    // where changeTypeButtonCommand looks it up.
                    options.append(CountPtr<String>(new String(each.isValid() ? each->getText() : String())));
                }
                current = used.isValid() ? indexOfText(options, usedText) : 0;
            }
        }
    } else if (feature.getOrigin() == Feature::kMeasured) {
        feature.getFitNames(options);
        current = feature.getFitType();
        command = "Change Fit Routine Button";
    }
    Array<int32_t> candidates;
    int32_t currentCandidate = 0;
    if (feature.isMagic()) {
        feature.getMagicCandidates(candidates);
        // A single candidate is no choice, so the list is emptied and does not bring up a popup by
        // itself.
        if (candidates.count() > 1)
            currentCandidate = feature.getType();
        else
            candidates.removeAll();
    }
    if (options.count() > 0 || candidates.count() > 0)
        openPopup(candidates, currentCandidate, options, current, command);
    repaintPartial();
    return 0;
}

int32_t changeTypeButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // A missing parameter becomes -1, which fails the range checks below: nothing is changed, but
    // the popup still closes.
    const int32_t index = readShortOr(input, 0, -1);
    playSound(1);
    if (gLastFeature.isValid()) {
        auto* angle = dynamic_cast<AngleFeature*>(&*gLastFeature);
        if (angle != nullptr && isAngleWithPoints(*gLastFeature)) {
            if (index >= 0 && index < kAngleTypes)
                angle->setAngleType(index);
        } else {
            CountPtr<ConstructionList> constructions = gLastFeature->getConstructionList();
            CountPtr<Construction> chosen;
            // Only a construction that was found and then failed is signalled; a number outside
            // the list is passed over silently.
            if (constructions.isValid() && index >= 0 && constructions->get(uint32_t(index), chosen) &&
                chosen.isValid() && !reconstructSelected(chosen))
                CMD_Execute("Signal Construction Failure");
        }
    }
    closePopup();
    repaintPartial();
    return 0;
}

int32_t changeMagicTypeButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    const int32_t type = readShortOr(input, 0, -1);
    playSound(1);
    // Picking the type the feature already has is neither a change nor a failure: the conditions
    // stop before changeMagicType is called.
    if (gLastFeature.isValid() && type != gLastFeature->getType() && !mainMeasureLinks().changeMagicType(type))
        CMD_Execute("Signal Change Type Failure");
    closePopup();
    if (gDesktop.isValid())
        gDesktop->setDirty(true);
    repaintPartial();
    return 0;
}

int32_t changeFitRoutineButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    const int32_t fit = readShortOr(input, 0, -1);
    playSound(1);
    if (gLastFeature.isValid() && fit != gLastFeature->getFitType()) {
        // The feature's own tolerances are applied again only after a successful refit; a failed
        // one signals and skips them.
        if (gLastFeature->refit(fit)) {
            ToleranceList own;
            if (gLastFeature->getTolerances(own) && own.count() > 0)
                gLastFeature->reapplyTolerances(own);
        } else {
            CMD_Execute("Signal Change Type Failure");
        }
    }
    closePopup();
    if (gDesktop.isValid())
        gDesktop->setDirty(true);
    repaintPartial();
    return 0;
}

int32_t changeTolCommand(ParamList&, ParamList&, ParamList&)
{
    TextArray names;
    if (gLastFeature.isValid())
        gLastFeature->getToleranceNames(names);
    // Zero or one name needs no popup. The check also covers an empty gLastFeature, whose names
    // stay empty, so the pointer can be used inside without another test.
    if (names.count() > 1) {
        playSound(1);
        CountPtr<Tol> current = gLastFeature->getCurrentTolerance();
        const int32_t entry = current.isValid() ? indexOfText(names, current->getNameText()) : 0;
        // With no candidates the options start at entry 0, and the number sent is the place in the
        // names list.
        openPopup(Array<int32_t>(), 0, names, entry, "Change Tol Button");
    }
    repaintPartial();
    return 0;
}

int32_t changeTolButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    const int32_t index = readShortOr(input, 0, -1);
    playSound(1);
    if (gLastFeature.isValid() && index >= 0) {
        TextArray names;
        // The names are fetched anew and the number is turned back into a name, so the feature
        // must list them in the same order as when the popup was filled. A number past the end
        // finds no name and changes nothing.
        gLastFeature->getToleranceNames(names);
        CountPtr<String> name;
        if (names.get(uint32_t(index), name) && name.isValid())
            gLastFeature->setToleranceByName(*name);
    }
    closePopup();
    return 0;
}
