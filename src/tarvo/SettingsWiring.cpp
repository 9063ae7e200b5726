// What the settings objects hand to the devices and ask of the text tables and the program manager,
// above them.
#include "tarvo/Wiring.h"

#include "devices/DeviceBoard.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"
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

    bool isCncBoard() override
    {
        DeviceBoard* board = activeBoard();
        return board != nullptr && board->isCncBoard();
    }

    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }
    bool getPrescribedProjection(int32_t& code) override { return gProgramManager.getStepProjection(code); }

    String getText(const char* key) override
    {
        if (gCurrentText.isValid())
            return gCurrentText->getText(key);
        if (gEnglishText.isValid())
            return gEnglishText->getText(key);
        return String(key);
    }
};

ProductSettingsLinks gLinks;

} // namespace

void installSettingsLinks() { setSettingsLinks(&gLinks); }
void restoreSettingsLinks() { setSettingsLinks(nullptr); }
