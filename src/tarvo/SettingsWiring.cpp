// What the settings objects hand to the devices and ask of the text tables and the program manager,
// above them.
#include "tarvo/Wiring.h"

#include "devices/Sound.h"
#include "devices/TouchScreen.h"
#include "features/FeatureList.h"
#include "features/PointFeature.h"
#include "geometry/MathPoint.h"
#include "misc/SettingsLinks.h"
#include "programs/ProgramManager.h"
#include "text/TextList.h"

namespace {

class ProductSettingsLinks final : public SettingsLinks {
public:
    bool setTouchOffsets(const uint8_t* grid, int32_t rows, int32_t cols) override
    {
        ::setTouchOffsets(grid, rows, cols);
        return true;
    }
    bool setTouchPressure(int32_t pressure) override { return ::setTouchPressure(pressure); }
    void showTouchCursor(bool show) override { ::showTouchCursor(show); }
    void setSoundVolume(int32_t volume) override { ::setSoundVolume(volume); }

    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }

    String getText(const char* key) override
    {
        if (gCurrentText.isValid())
            return gCurrentText->getText(key);
        if (gEnglishText.isValid())
            return gEnglishText->getText(key);
        return String(key);
    }

    // Numbered by the list, so no name can clash; a full list refuses it with its own box.
    bool addTestPointFeature(double x, double y, double z) override
    {
        CountPtr<Feature> point(new PointFeature);
        CountPtr<MathFeat> result = point->getMathFeat();
        static_cast<MathPoint&>(*result).setPos(PosVec(x, y, z));
        result->setProjection(Projection::kXY);
        const int32_t before = gFeatureList->getCount();
        gFeatureList->add(point);
        if (gFeatureList->getCount() == before)
            return false;
        gFeatureList->selectLast();
        return true;
    }
};

ProductSettingsLinks gLinks;

}  // namespace

void installSettingsLinks() { setSettingsLinks(&gLinks); }
void restoreSettingsLinks() { setSettingsLinks(nullptr); }
