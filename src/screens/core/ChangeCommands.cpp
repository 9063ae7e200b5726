/*
 * Changes the selected feature, gLastFeature, in two steps: one command gathers the choices and
 * opens a popup, and a button command reads the choice from its first parameter, applies it and
 * takes the popup down. The button command looks the feature up afresh, so an index keeps its
 * meaning only while both steps build the options in the same order. One popup at a time is held
 * in gChangePopup, and ScreenState is told when it opens and closes. A feature with a single
 * construction is rebuilt at once, without a choice between constructions.
 */
#include "screens/core/ChangeCommands.h"
#include "screens/core/BusNames.h"

#include "constructions/Construction.h"
#include "containers/DeQueue.h"
#include "devices/Sound.h"
#include "features/core/AngleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/MagicFeature.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/MathFeat.h"
#include "graphicsapi/core/ScrPoint.h"
#include "measure/ProgramStepMeasure.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/SelectionWindows.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/FailureNotices.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <utility>

namespace {

// Angle types run from 0 to 3; the option list and the range check on the answer both use this
// count.
constexpr int32_t kAngleTypes = 4;

// The popup a change command put up, while it is on the desktop, and the last one taken down: a
// button's command takes its popup down from inside the popup's own touch handling.
CountPtr<Control> gChangePopup;
CountPtr<Control> gRetiredPopup;

void dismissPopup()
{
    ScreenState::popupClosed();
    // The retired slot takes its reference before the current one is cleared, so the popup is not
    // destroyed while its own handler is still running. The popup retired before it is let go
    // here.
    gRetiredPopup = gChangePopup;
    gChangePopup = nullptr;
    // With no popup open the retired pointer is null and the desktop is left alone.
    if (gRetiredPopup.isValid() && gDesktop.isValid() && gDesktop->hasChild(gRetiredPopup)) {
        gDesktop->removeChild(gRetiredPopup);
        gDesktop->setDirty(true);
    }
}

// A selection popup that lets stage movement switch to the DRO again however it closes: by a
// button's command, by its keys, or by a touch outside it.
template <class Popup>
class ChangePopup : public Popup {
public:
    template <class... Args>
    explicit ChangePopup(Args&&... args) : Popup(std::forward<Args>(args)...)
    {}
    bool keyPress(int32_t key) override
    {
        // The command behind a key may dismiss this popup; the local reference keeps the object
        // alive until noticeClosed has run and the handler returns.
        CountPtr<Control> keep = gChangePopup;
        const bool taken = Popup::keyPress(key);
        noticeClosed();
        return taken;
    }
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override
    {
        CountPtr<Control> keep = gChangePopup;
        // A touch outside only closes the popup. It is reported as taken and does not reach the
        // base class, so no choice is applied.
        if (!this->getRect()->contains(point)) {
            dismissPopup();
            repaintPartial();
            return true;
        }
        const bool taken = Popup::touchPress(point, touchFlag);
        noticeClosed();
        return taken;
    }

private:
    // Works out after the event whether this popup has left the desktop, whoever removed it. The
    // global pointer is retired only if it still names this object; one that is already cleared or
    // names another popup is left as it is.
    void noticeClosed()
    {
        if (!gDesktop.isValid() || !gDesktop->hasChild(this)) {
            ScreenState::popupClosed();
            if (gChangePopup.isValid() && &*gChangePopup == this) {
                gRetiredPopup = gChangePopup;
                gChangePopup = nullptr;
            }
        }
    }
};

// Type 0 alone does not decide it: the feature must also hold a point and really be an
// AngleFeature. Both type commands ask this same question, so an index offered as an angle type is
// not taken for a construction.
bool isAngleWithPoints(Feature& feature)
{
    return feature.getType() == 0 && feature.counts().getPointCount() >= 1 &&
           dynamic_cast<AngleFeature*>(&feature) != nullptr;
}

void requestFullPaint()
{
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
}

// Type candidates go with the options into the combined popup; options alone into the column.
void openPopup(const Array<int32_t>& candidates, int32_t currentCandidate, Array<CountPtr<String>>& options,
               int32_t currentOption, const char* optionCommand, bool combined)
{
    // Without a desktop nothing is created and ScreenState is not told of a popup that could not
    // be shown.
    if (!gDesktop.isValid())
        return;
    // An earlier popup goes first, so that its popupClosed comes before the popupOpened of the new
    // one.
    if (gChangePopup.isValid())
        dismissPopup();
    playSound(1);
    ScreenState::popupOpened();
    // The combined popup is given two commands: type candidates belong to the magic type command,
    // options to the command the caller passed.
    if (combined)
        gChangePopup = new ChangePopup<ComboButtonSelectionWindow>(
            candidates, currentCandidate, cmd::kChangeMagicTypeButton.text, options, currentOption, optionCommand);
    else
        gChangePopup = new ChangePopup<ButtonSelectionWindow>(options, currentOption, optionCommand);
    gDesktop->addChild(gChangePopup);
    gChangePopup->setDirty(true);
}

// What every command that handles a choice does last.
void closePopup() { dismissPopup(); }

// No match gives 0, so the result can serve as the marked entry but does not tell a match on the
// first entry from none. Of equal texts the first wins.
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

// Finds the parents by name in gFeatureList, in the order of the result's name list, and clones
// each into the frame of the feature's result. A parent that is missing or has no result ends the
// attempt before the feature is touched.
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
    // A result without a name list goes on with no parents, and the construction decides whether
    // that is enough.
    if (names.isValid()) {
        for (auto* node = names->firstPos(); names->validPos(node); node = names->nextPos(node)) {
            CountPtr<String> name;
            CountPtr<Feature> parent;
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
    if (!output.isValid() || !construction->run(parents, output) || !output.isValid())
        return false;
    // Result and construction are set together, so that the stored construction is the one that
    // produced the stored result.
    gLastFeature->setMathFeat(output);
    gLastFeature->binding().setConstruction(construction);
    return true;
}

int32_t changeTypeCommand(ParamList&, ParamList&, ParamList&)
{
    // The notice does not end the command: a feature with this flag still goes on to the choices
    // below.
    if (gLastFeature.isValid() && gLastFeature->flags().isDrel())
        showMessageBox(currentText("RelatedDatumNotChanged"), 4, 1, 10, nullptr, true, 400, 170);
    if (!gLastFeature.isValid()) {
        repaintPartial();
        return 0;
    }
    Feature& feature = *gLastFeature;
    Array<CountPtr<String>> options;
    int32_t current = 0;
    const char* command = "";
    CountPtr<ConstructionList> constructions = feature.binding().getConstructionList();
    if (constructions.isValid() && constructions->count() > 0) {
        // One construction leaves nothing to choose, so the feature is rebuilt with the one bound
        // to it; a null one counts as a failure. The options stay empty, but a magic feature can
        // still get a popup for its type candidates.
        if (constructions->count() == 1) {
            playSound(1);
            if (!reconstructSelected(feature.binding().getConstruction()))
                noticeConstructionFailure();
            requestFullPaint();
        } else {
            command = cmd::kChangeTypeButton.text;
            auto* angle = dynamic_cast<AngleFeature*>(&feature);
            if (angle != nullptr && isAngleWithPoints(feature)) {
                for (int32_t type = 0; type < kAngleTypes; ++type)
                    options.append(CountPtr<String>(new String(AngleFeature::getAngleTypeName(type))));
                current = angle->getAngleType();
            } else {
                CountPtr<Construction> used = feature.binding().getConstruction();
                const String usedText = used.isValid() ? used->getText() : String();
                // An invalid entry still adds an empty text, which keeps option and construction
                // indexes equal. With A, an invalid entry and C, option 2 is C, and the button
                // command's get(2) finds C as well.
                for (uint32_t i = 0; i < constructions->count(); ++i) {
                    CountPtr<Construction> each;
                    constructions->get(i, each);
                    options.append(CountPtr<String>(new String(each.isValid() ? each->getText() : String())));
                }
                current = used.isValid() ? indexOfText(options, usedText) : 0;
            }
        }
    } else if (feature.counts().getOrigin() == Feature::kMeasured) {
        feature.getFitNames(options);
        current = feature.getFitType();
        command = cmd::kChangeFitRoutineButton.text;
    }
    Array<int32_t> candidates;
    int32_t currentCandidate = 0;
    if (feature.flags().isMagic()) {
        getMagicCandidates(feature, candidates);
        // A lone candidate offers no choice, so the list is emptied and does not open a popup by
        // itself.
        if (candidates.count() > 1)
            currentCandidate = feature.getType();
        else
            candidates.removeAll();
    }
    if (options.count() > 0 || candidates.count() > 0)
        openPopup(candidates, currentCandidate, options, current, command, true);
    repaintPartial();
    return 0;
}

int32_t changeTypeButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    // The fallback of -1 fails the index checks below, so a missing parameter changes nothing and
    // only closes the popup.
    const int32_t index = readShortOr(input, 0, -1);
    playSound(1);
    if (gLastFeature.isValid()) {
        auto* angle = dynamic_cast<AngleFeature*>(&*gLastFeature);
        if (angle != nullptr && isAngleWithPoints(*gLastFeature)) {
            if (index >= 0 && index < kAngleTypes)
                angle->setAngleType(index);
        } else {
            CountPtr<ConstructionList> constructions = gLastFeature->binding().getConstructionList();
            CountPtr<Construction> chosen;
            // The order of the conditions matters: the construction runs only for an index that
            // yields a valid one, and the notice appears only after a run that failed.
            if (constructions.isValid() && index >= 0 && constructions->get(uint32_t(index), chosen) &&
                chosen.isValid() && !reconstructSelected(chosen))
                noticeConstructionFailure();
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
    // Choosing the type the feature already has skips the change, and the popup just closes.
    if (gLastFeature.isValid() && type != gLastFeature->getType()) {
        const FitChange change = changeMagicType(type);
        if (!change)
            noticeChangeTypeFailure(change.fitStatus);  // a circle over too short an arc has its own text
    }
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
        const FitChange change = gLastFeature->refit(fit);
        if (change) {
            // After a successful refit the tolerances are applied again from a separate list, not
            // from the one the feature holds. With no tolerances, or a failed copy, the step is
            // skipped.
            ToleranceList own;
            if (gLastFeature->tolerances().copyTo(own) && own.count() > 0)
                toleranceBinding::reapplyTolerances(*gLastFeature, own);
        } else {
            noticeChangeTypeFailure(change.fitStatus);  // a circle over too short an arc has its own text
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
    // Without a feature the names stay empty, so this test also guards the uses of gLastFeature
    // inside the block. A single name opens nothing.
    if (names.count() > 1) {
        playSound(1);
        CountPtr<Tol> current = gLastFeature->tolerances().current();
        const int32_t entry = current.isValid() ? indexOfText(names, current->getNameText()) : 0;
        openPopup(Array<int32_t>(), 0, names, entry, cmd::kChangeTolButton.text, false);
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
        // The choice arrives as an index only, so the names are fetched again and the tolerance is
        // then set by its name.
        gLastFeature->getToleranceNames(names);
        CountPtr<String> name;
        if (names.get(uint32_t(index), name) && name.isValid())
            gLastFeature->setToleranceByName(*name);
    }
    closePopup();
    return 0;
}
