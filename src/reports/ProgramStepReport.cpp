/*
 * Records a finished print as a program step and replays it later. recordReportStep builds the
 * step with action 0, collects the ids of the features marked at that moment and hands the step to
 * the program manager. On replay, execute marks those features again and runs the recorded
 * template on a device made for the recorded destination. Between the two, save and load carry the
 * three numbers and the id list through a token file. Destination and template are plain list
 * positions, so the key tables that paint reads must keep the order those numbers were recorded
 * in.
 */
#include "reports/ProgramStepReport.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "reports/PrintDevice.h"
#include "reports/PrintJobSettings.h"
#include "reports/ReportTemplate.h"
#include "screens/core/PrintSession.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

#include <cstdio>

namespace {

const char* const kDestinationKeys[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson"};
const char* const kTemplateKeys[] = {"ListStandard",     "ListTolerance", "ListExport",
                                     "ListLegacyExport", "List32Column",  "ListActualsReport"};

// The range check gives an empty text for a number outside the table, which a loaded step can
// hold. The caller passes the count, so the 4 and 6 in paint must follow the tables when an entry
// is added.
String keyText(const char* const* keys, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? currentText(keys[index]) : String();
}

void drawRow(DeviceContext& context, int32_t left, int32_t y, const String& label, const String& value)
{
    int32_t x = left + 20;
    int32_t penY = y;
    drawString(context, label, x, penY);
    // Both pen variables are set again here, so the value starts at left + 180 on row y whatever
    // the first drawString did to them.
    x = left + 180;
    penY = y;
    drawString(context, value, x, penY);
}

}  // namespace

const char* const ProgramStepReport::kTypeName = "ProgramStepReport";

ProgramStepReport::ProgramStepReport(int32_t action, int32_t destination, int32_t templateIndex)
    : mTemplateIndex(templateIndex), mDestination(destination), mAction(action)
{}

ProgramStepReport::~ProgramStepReport() = default;

ProgramStep* ProgramStepReport::create() { return new ProgramStepReport(0, 0, 0); }

void ProgramStepReport::takeMarkedFeatures()
{
    if (getMarkedFeatureCount() <= 0 || !gFeatureList.isValid())
        return;
    mFeatureIds.removeAll();
    CountPtr<Feature> feature;
    // The loop has no count of its own: it ends when getAt returns false for the first index past
    // the list.
    for (int32_t index = 0; gFeatureList->getAt(index, feature); ++index) {
        if (feature->isMarked())
            mFeatureIds.append(feature->getId());
    }
}

void ProgramStepReport::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // Started from a step between the pages of a running print, it waits for that print's end.
    const PrintSession session;
    // Nothing has been marked or printed yet at this point, so running the step again later starts
    // from the beginning. The plain result, unlike the next-step result at the end, does not move
    // the program on.
    if (!session.held()) {
        result = new ExecuteStepResult;
        return;
    }
    // A replay after a restart or after another print lays out with the settings of now.
    gPrintJobSettings.setDividingLines(gSetupSettings->getDividingLines());
    gPrintJobSettings.setLinesPerPage(gSetupSettings->getLinesPerPage());
    // Declared before the device is made, so it still exists while the report prints and while the
    // device is deleted.
    PrintService service;
    PrintDevice* device = createPrintDevice(mDestination);
    if (device != nullptr) {
        CountPtr<ReportTemplate> report = gReportManager.getTemplate(mTemplateIndex);
        if (mAction == 0 && report.isValid()) {
            long id = 0;
            for (uint32_t i = 0; mFeatureIds.get(i, id); ++i) {
                CountPtr<Feature> feature;
                // An id whose feature is no longer in the list is skipped, and the report prints
                // with those that are found.
                if (gFeatureList.isValid() && gFeatureList->findById(static_cast<int32_t>(id), feature))
                    feature->setMarked(true);
            }
            report->print(*device, mDestination, mTemplateIndex);
        }
        delete device;
    }
    // The program also goes on when there was no device, no such template or an action other than
    // 0; print's outcome is not looked at.
    result = new ExecuteStepResultNextStep;
}

String ProgramStepReport::getDisplayName() { return currentText("ListReportStep"); }

// The printing steps share one icon.
ScrBitmap* ProgramStepReport::getIcon() { return &gPrintFeatureViewStepBitmap; }

bool ProgramStepReport::save(TokenFile& file)
{
    TokenScope scope(file, "ReportStep");
    if (!scope.entered() || !file.writeInt("template", mTemplateIndex) || !file.writeInt("destination", mDestination) ||
        !file.writeInt("action", mAction))
        return false;
    long id = 0;
    // The ids are numbered from 0 without gaps, which load needs because it stops at the first
    // missing number.
    for (uint32_t i = 0; mFeatureIds.get(i, id); ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Ix%u", static_cast<unsigned>(i));
        if (!file.writeInt(key, static_cast<int32_t>(id)))
            return false;
    }
    return true;
}

bool ProgramStepReport::load(TokenFile& file)
{
    TokenScope scope(file, "ReportStep");
    // The numbers are read into locals first, so a record that lacks one of them leaves the step's
    // settings and ids as they were.
    int32_t values[3] = {};
    if (!scope.entered() || !file.read("template", &values[0], 4) || !file.read("destination", &values[1], 4) ||
        !file.read("action", &values[2], 4))
        return false;
    mTemplateIndex = values[0];
    mDestination = values[1];
    mAction = values[2];
    mFeatureIds.removeAll();
    // The ids end at the first position absent; a damaged file cannot make the list endless.
    for (int32_t i = 0; i < kMaxIds; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Ix%d", static_cast<int>(i));
        int32_t id = 0;
        if (!file.readIfPresent(key, &id, 4))
            break;
        mFeatureIds.append(id);
    }
    return true;
}

void ProgramStepReport::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFont(0);
    context.setFontSize(20);
    context.setColor(0);
    // The first row lies 95 below the top and each further row 30 lower. For a recorded step, with
    // action 0, the numbers stand at 125; with action 1 the template row takes 125 and they move
    // to 155.
    int32_t row = r.getTop() + 95;
    drawRow(context, r.getLeft(), row, currentText("SetupPrintDestination"),
            keyText(kDestinationKeys, 4, mDestination));
    // Only an action other than printing describes its report; recorded steps all print.
    if (mAction == 1) {
        row += 30;
        drawRow(context, r.getLeft(), row, currentText("SetupReportList"), keyText(kTemplateKeys, 6, mTemplateIndex));
    }
    row += 30;
    // Three ints of at most 11 characters, two blanks and the end mark need 36 bytes, so 48 are
    // enough.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%d %d %d", static_cast<int>(mAction), static_cast<int>(mDestination),
                  static_cast<int>(mTemplateIndex));
    int32_t penX = r.getLeft() + 20;
    drawString(context, String(numbers), penX, row);
    context.popState();
    Control::setDirty(false);
}

void recordReportStep(int32_t destination, int32_t templateIndex)
{
    auto* step = new ProgramStepReport(0, destination, templateIndex);
    // The marks of the print must still be set here, and the ids must be taken before addStep:
    // from then on the step belongs to the program manager, which need not keep it.
    step->takeMarkedFeatures();
    gProgramManager.addStep(step);
}
