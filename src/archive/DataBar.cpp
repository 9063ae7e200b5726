/*
 * Lays out the five value tabs and picks the feature whose values are offered over the shown
 * image. The tabs keep no selection of their own: a press stores the tab number in gVideoArchive
 * and marks the pane dirty, and the name command reads that number back. The rest projects
 * measured features into the picture of gLastFeature; beginFeatureData uses this to choose a
 * feature, or reports that there is none and sets mode 0.
 */
#include "archive/DataBar.h"
#include "archive/BusNames.h"

#include "archive/ImageViewer.h"
#include "archive/VideoArchive.h"
#include "archive/VqfImage.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathVideoImage.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"
#include "ui/ListButtons.h"
#include "ui/MessageBoxWindow.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kDistanceFeature = 4;
constexpr int16_t kFeatureCentre = 1023;
constexpr int16_t kViewerPane = 1005;
// Indexed by tab id, so the order must match the numbers given to setDataTab, and the 0 to 4
// checks in both commands must follow its length.
const char* const kTabKeys[] = {"TabActual", "TabNominal", "TabDeviation", "TabLimits", "TabPlusMinus"};

// Without a text list the key itself is shown.
String dataBarText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

void markDataPane(int16_t id)
{
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid())
        pane->setDirty(true);
}

// The image feature counts as shown only while it is the last feature; otherwise out is left
// untouched.
bool shownImageFeature(CountPtr<Feature>& out)
{
    if (!gLastFeature.isValid() || gLastFeature->getType() != kVideoImageFeatureType)
        return false;
    out = gLastFeature;
    return true;
}

}  // namespace

VideoArchiveDataBarWindow::VideoArchiveDataBarWindow() : Window(ScrRect(136, 509, 799, 599), kId)
{
    const int32_t maxX = getMaxX();
    const int32_t maxY = getMaxY();
    addChild(CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(0, 11, maxX - 10, maxY - 10), 0)));
    for (int32_t i = 0; i < 5; ++i) {
        // Tabs are 110 wide at a pitch of 130: tab 0 spans 12 to 122 and tab 1 starts at 142, with
        // the line at 130 to 133 between them. The loop index becomes the button id that both tab
        // commands check.
        addChild(CountPtr<Control>(new (std::nothrow) TextListButton(
            ScrRect(12 + 130 * i, 20, 122 + 130 * i, maxY - 20), static_cast<int16_t>(i),
            cmd::kVaHandleDataTabPress.text, cmd::kVaGetDataTabName.text, 2, 20)));
        if (i < 4)
            addChild(CountPtr<Control>(new (std::nothrow) LineGraphicalItem(
                ScrRect(130 + 130 * i, 20, 133 + 130 * i, maxY - 20), 0, 0x18C6, "")));
    }
}

int32_t vaHandleDataTabPressCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = -1;
    // An id out of range leaves the current tab as it was; the pane is still marked for redrawing.
    if (input.getShort(0, id) && id >= 0 && id <= 4)
        gVideoArchive.setDataTab(id);
    markDataPane(VideoArchiveDataBarWindow::kId);
    return 1;
}

int32_t vaGetDataTabNameCommand(ParamList& input, ParamList& output, ParamList&)
{
    // Set first so that a refused request reports "not selected"; the caller's string is then left
    // unchanged.
    output.setLong(0, 0);
    int16_t id = -1;
    String* text = nullptr;
    if (!input.getShort(0, id) || !input.getPointer(1, text) || text == nullptr || id < 0 || id > 4)
        return 1;
    *text = dataBarText(kTabKeys[id]);
    output.setLong(0, id == gVideoArchive.getDataTab() ? 1 : 0);
    return 1;
}

// Image features are excluded, so the shown image can never be its own data feature. A distance
// passes without a position, but a math result is required in every case.
bool VideoArchive::hasFeaturePosition(int32_t index) const
{
    CountPtr<Feature> feature;
    return gFeatureList.isValid() && gFeatureList->getAt(index, feature) && feature.isValid() &&
           feature->getType() != kVideoImageFeatureType &&
           (feature->hasPosition() || feature->getType() == kDistanceFeature) && feature->getMathFeat().isValid();
}

bool VideoArchive::isFeatureInImage(int32_t index) const
{
    CountPtr<Feature> feature;
    CountPtr<Feature> shown;
    if (!hasFeaturePosition(index) || !gFeatureList->getAt(index, feature) || !shownImageFeature(shown))
        return false;
    const CountPtr<MathFeat> result = feature->getMathFeat();
    PosVec centre;
    if (!result->getCenter(centre))
        return false;
    // The centre is given in the feature's measuring frame, while the projection below takes world
    // coordinates.
    if (const CountPtr<RefFrame> frame = result->getMeasureFrame(); frame.isValid())
        frame->frameToWorld(centre);
    const CountPtr<MathFeat> image = shown->getMathFeat();
    if (!image.isValid() || image->getType() != kVideoImageFeatureType)
        return false;
    Vec3 pixel;
    // Non-finite and huge values are turned away before rounding, because they may not fit the
    // integer.
    if (!static_cast<const MathVideoImage&>(*image).worldToImagePixel(centre, pixel) || !std::isfinite(pixel.x()) ||
        !std::isfinite(pixel.y()) || std::fabs(pixel.x()) > 1e6 || std::fabs(pixel.y()) > 1e6)
        return false;
    // Pixels count from the middle of the accepted area, x from -319 to 319 and y from -203 to
    // 203. An x of 319.4 rounds to 319 and passes; 319.6 becomes 320 and fails.
    return std::abs(roundToInt(pixel.x())) <= 319 && std::abs(roundToInt(pixel.y())) <= 203;
}

void VideoArchive::beginFeatureData()
{
    mDataFeature = CountPtr<Feature>();
    if (gFeatureList.isValid())
        gFeatureList->unmarkAll();
    markDataPane(kFeatureCentre);
    CountPtr<Feature> shown;
    int32_t chosen = -1;
    if (gFeatureList.isValid() && shownImageFeature(shown)) {
        const int32_t own = gFeatureList->indexOfId(shown->getId());
        // Searches from the end of the list, so the latest feature inside the picture wins. With
        // candidates 1 and 3 where only 1 is inside, 1 is chosen.
        for (int32_t i = gFeatureList->getCount() - 1; chosen < 0 && i >= 0; --i)
            if (i != own && isFeatureInImage(i))
                chosen = i;
        // Runs only when nothing lies inside the picture, and then takes the latest feature with a
        // usable result; in the example above, with 1 outside too, that is 3.
        for (int32_t i = gFeatureList->getCount() - 1; chosen < 0 && i >= 0; --i)
            if (hasFeaturePosition(i))
                chosen = i;
    }
    CountPtr<Feature> feature;
    if (chosen >= 0 && gFeatureList->getAt(chosen, feature) && feature.isValid()) {
        feature->setMarked(true);
        CountPtr<Feature> current;
        gFeatureList->setCur(chosen, current);
        mDataFeature = feature;
        markDataPane(kViewerPane);
        rebuildViewerFeatureData();
        return;
    }
    archiveMessage("VADataNoFeatures", MessageBoxWindow::kOk);
    setMode(0);
}
