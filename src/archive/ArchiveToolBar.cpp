/*
 * Answers two questions for the tool bar's archive tab: how a button looks and what a press on it
 * does. Both switch on the same state, worked out anew on each call, so one button number means
 * different things as gViewMode, gModalActive and the shown image change. Nothing is stored here;
 * the drawing mode lives in gVideoArchive. The tab object only forwards to archiveFace and
 * archiveAction, so a new button needs a branch in both.
 */
#include "archive/ArchiveToolBar.h"
#include "archive/BusNames.h"
#include "screens/core/BusNames.h"

#include "archive/ArchiveSideBar.h"
#include "archive/ArchiveTransfer.h"
#include "archive/VideoArchive.h"
#include "module/CommandBus.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ToolBarIcons.h"
#include "ui/Window.h"

namespace {

constexpr int32_t kToolBarVideoView = 0;
constexpr int32_t kToolBarArchiveView = 6;
// Same number as kToolBarArchiveView but another scale: this one goes to gVideoArchive.setMode,
// the other is compared with gViewMode.
constexpr int32_t kFeatureDataMode = 6;

enum class ArchiveState { View, ImageFeature, Other };

// The archive view is tested first and wins even while gModalActive is set. Outside that view a
// modal turns a shown image feature into Other, which withholds its drawing buttons.
ArchiveState archiveState()
{
    if (gViewMode == kToolBarArchiveView)
        return ArchiveState::View;
    if (!gModalActive && gVideoArchive.isShowingImageFeature())
        return ArchiveState::ImageFeature;
    return ArchiveState::Other;
}

ToolBarFace archiveFace(int16_t id)
{
    ToolBarFace face;
    switch (archiveState()) {
    // Button 5 keeps the default face, matching archiveAction, which has no case for it in this
    // state.
    case ArchiveState::View:
        if (id == 3)
            face.bitmap = &gTbFolderArrowBitmap;
        else if (id == 4)
            face.bitmap = &gTbRenameBitmap;
        else if (id != 5)
            face.draw = cmd::kVaDrawTabButton.text;
        break;
    case ArchiveState::ImageFeature: {
        if (id == 1)
            face.bitmap = &gTbOpenFolderBitmap;
        if (id == 7)
            face.draw = cmd::kVaDrawTabButton.text;
        // Buttons 2 to 6 get a face only over live video. The break keeps what was set above, so 1
        // and 7 are not affected.
        if (id < 2 || id > 6 || gViewMode != kToolBarVideoView)
            break;
        const int32_t mode = gVideoArchive.getMode();
        switch (id) {
        case 2:
            face.bitmap = mode == 1 ? &gTbPencilBitmap : &gTbPencilGreyBitmap;
            break;
        case 3:
            face.bitmap = mode == 5 ? &gTbLetterABitmap : &gTbLetterAGreyBitmap;
            break;
        case 4:
            face.bitmap = mode == 6 ? &gTbXyReadoutBitmap : &gTbXyReadoutGreyBitmap;
            break;
        case 5:
            // Outside modes 2 to 4 buttons 5 and 6 stay without a bitmap. In mode 2 both are grey;
            // mode 3 lights this one, mode 4 the next.
            if (isArchiveEditMode())
                face.bitmap = mode == 3 ? &gTbMoveArrowsBitmap : &gTbMoveArrowsGreyBitmap;
            break;
        default:
            if (isArchiveEditMode())
                face.bitmap = mode == 4 ? &gTbCornerBoxBitmap : &gTbCornerBoxGreyBitmap;
            break;
        }
        break;
    }
    case ArchiveState::Other:
        if (id == 0 && gViewMode == kToolBarVideoView)
            face.bitmap = &gTbCameraBitmap;
        if (id == 1)
            face.bitmap = &gTbOpenFolderBitmap;
        if (id == 7)
            face.draw = cmd::kVaDrawTabButton.text;
        break;
    }
    return face;
}

void archiveAction(int16_t id)
{
    switch (archiveState()) {
    case ArchiveState::View:
        switch (id) {
        case 0:
            gVideoArchive.selectUsbDrive();
            return;
        case 1:
            gVideoArchive.selectInternalDrive();
            return;
        case 2:
            setArchiveKeywordFilter(!gVideoArchive.isKeywordFilterOn());
            return;
        case 3:
            openArchiveImagesAsFeatures();
            return;
        case 4:
            renameArchiveImages();
            return;
        case 6:
            copyArchiveImages();
            return;
        case 7:
            moveArchiveImages();
            return;
        default:
            return;
        }
    case ArchiveState::ImageFeature: {
        if (id == 1) {
            EVT_SetEventName(evt::kShowVideoArchiveEvent);
            return;
        }
        if (id < 2 || gViewMode != kToolBarVideoView)
            return;
        const int32_t mode = gVideoArchive.getMode();
        switch (id) {
        case 2:
            // Any mode other than 0 goes back to 0: in mode 5 the first press gives 0 and the
            // second gives 1.
            gVideoArchive.setMode(mode == 0 ? 1 : 0);
            return;
        case 3:
            editMarkupText();
            return;
        case 4:
            gVideoArchive.setMode(kFeatureDataMode);
            return;
        case 5:
            // Switches between move and the edit default: 3 returns to 2, while any other mode, 4
            // included, becomes 3. Button 6 does the same with 4.
            gVideoArchive.setMode(mode == 3 ? 2 : 3);
            return;
        case 6:
            gVideoArchive.setMode(mode == 4 ? 2 : 4);
            return;
        // Button 7 ends up here, since 2 to 6 have their own cases and lower ids have already
        // returned.
        default:
            gVideoArchive.showProperties();
            return;
        }
    }
    case ArchiveState::Other:
        if (id == 0 && gViewMode == kToolBarVideoView)
            gVideoArchive.captureImageFeature();
        else if (id == 1)
            EVT_SetEventName(evt::kShowVideoArchiveEvent);
        else if (id == 7)
            gVideoArchive.showProperties();
        return;
    }
}

class ArchiveToolBarTab final : public ArchiveTabButtons {
public:
    ToolBarFace face(int16_t id) override { return archiveFace(id); }
    void press(int16_t id) override { archiveAction(id); }
};

}  // namespace

ArchiveTabButtons& archiveToolBarTab()
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference.
    static ArchiveToolBarTab tab;
    return tab;
}

bool isArchiveEditMode()
{
    const int32_t mode = gVideoArchive.getMode();
    return mode >= 2 && mode <= 4;
}
