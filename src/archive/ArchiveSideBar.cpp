#include "archive/ArchiveSideBar.h"

#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/UsbDrive.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "features/VideoImageFeature.h"
#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

constexpr uint16_t kSelectedFace = 0xF1FF;
constexpr uint16_t kPlainFace = 0xFFFF;
constexpr int32_t kFolderViewMode = 6;
constexpr int32_t kMaxTyped = 256;

// The on-screen keyboard over the text; true when the operator accepted it.
bool askOnKeyboard(String& text, const char* titleKey, bool naming, bool keywords)
{
    String title = currentText(titleKey);
    ParamList input;
    input.setPointer(0, &text);
    input.setLong(1, 0);
    input.setLong(2, naming ? 0 : 1);
    input.setLong(3, kMaxTyped);
    input.setPointer(4, nullptr);
    input.setLong(5, keywords ? 0 : 1);
    input.setLong(6, 0);
    input.setPointer(7, &title);
    input.setLong(8, 1);
    ParamList output;
    CMD_Execute("Keybd", input, output);
    int32_t accepted = 0;
    return output.count() > 0 && output.getLong(0, accepted) && accepted != 0;
}

void markPanes()
{
    for (int16_t id : {int16_t(1005), int16_t(1025)}) {
        CountPtr<Control> pane;
        if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid())
            pane->setDirty(true);
    }
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

// The checked entries' positions in list order, or the selected one.
void selectedPositions(Array<int32_t>& out)
{
    for (int32_t i = 0; i < gVideoArchiveImageList.count(); ++i)
        if (gVideoArchiveImageList.isChecked(i))
            out.append(i);
    if (out.count() == 0 && gFolderViewWindow != nullptr)
        out.append(gFolderViewWindow->getSelectedIndex());
}

bool isKeywordEnd(uint16_t c) { return c == ' ' || c == ',' || c == '\n'; }

void drawLetters(DeviceContext& context, const ScrRect& r, const char* letters, bool selected)
{
    context.pushState();
    context.setFont(0);
    context.setFontSize(30);
    context.setColor(selected ? 4 : 0);
    context.setJustification(DeviceContext::kCentre);
    drawTextLine(context, String(letters), r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), true, false);
    context.popState();
}

void fillFace(DeviceContext& context, const ScrRect& r, bool selected)
{
    fillRect(context, static_cast<uint32_t>(r.getLeft()), static_cast<uint32_t>(r.getRight()),
             static_cast<uint32_t>(r.getTop()), static_cast<uint32_t>(r.getBottom()),
             selected ? kSelectedFace : kPlainFace);
}

}  // namespace

void splitKeywords(const String& text, Array<String>& out)
{
    String word;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const uint16_t c = text[i];
        if (!isKeywordEnd(c))
            word += static_cast<String::Char>(c);
        if ((isKeywordEnd(c) || i + 1 == text.length()) && word.length() > 0) {
            out.append(word);
            word = String();
        }
    }
}

void setArchiveKeywordFilter(bool on)
{
    const bool was = gVideoArchive.isKeywordFilterOn();
    gVideoArchive.setKeywordFilter(on);
    if (on) {
        String typed;
        Array<String> words;
        if (askOnKeyboard(typed, "Keywords", false, true))
            splitKeywords(typed, words);
        if (words.count() == 0)
            gVideoArchive.setKeywordFilter(false);
        else
            gVideoArchiveImageStore.searchKeywords(words);
    }
    if (!gVideoArchive.isKeywordFilterOn() && was)
        gVideoArchiveImageStore.rebuildList();
    markPanes();
}

void renameArchiveImages()
{
    Array<int32_t> positions;
    selectedPositions(positions);
    Array<CountPtr<VqfImage>> images;
    for (uint32_t i = 0; i < positions.count(); ++i) {
        int32_t position = 0;
        CountPtr<VqfImage> image;
        if (positions.get(i, position) && gVideoArchiveImageList.getImageAt(position, image) && image.isValid())
            images.append(image);
    }
    if (images.count() == 0)
        return;
    const char* title = gVideoArchive.isUsbDrive() ? "ImageFileA" : "ImageFileC";
    String typed;
    if (images.count() == 1) {
        int32_t position = 0;
        positions.get(0, position);
        gVideoArchiveImageList.getColumnText(position, 0, typed, false);
        CountPtr<VqfImage> image;
        images.get(0, image);
        if (!askOnKeyboard(typed, title, true, false))
            return;
        gVideoArchiveImageStore.setText(image, VqfImage::kFileName, typed);
    } else {
        if (!askOnKeyboard(typed, title, true, false))
            return;
        for (uint32_t j = 0; j < images.count(); ++j) {
            CountPtr<VqfImage> image;
            if (!images.get(j, image))
                continue;
            String name;
            bool replaced = false;
            for (uint32_t i = 0; i < typed.length(); ++i) {
                if (!replaced && typed[i] == '#') {
                    name += static_cast<int>(j + 1);
                    replaced = true;
                } else {
                    name += typed[i];
                }
            }
            if (!replaced)
                name += static_cast<int>(j);
            gVideoArchiveImageStore.setText(image, VqfImage::kFileName, name);
        }
    }
    markPanes();
}

void openArchiveImagesAsFeatures()
{
    if (!gFeatureList.isValid())
        return;
    Array<int32_t> positions;
    selectedPositions(positions);
    bool opened = false;
    for (uint32_t i = 0; i < positions.count(); ++i) {
        int32_t position = 0;
        CountPtr<VqfImage> image;
        if (!positions.get(i, position) || !gVideoArchiveImageList.getImageAt(position, image) || !image.isValid())
            continue;
        CountPtr<Feature> feature;
        CountPtr<Feature> current;
        if (VideoArchiveImageStore::findFeatureOfImage(image, feature)) {
            gLastFeature = feature;
            gFeatureList->unmarkAll();
            gFeatureList->setCur(gFeatureList->indexOfId(feature->getId()), current);
        } else {
            auto* made = new (std::nothrow) VideoImageFeature;
            if (made == nullptr)
                continue;
            feature = CountPtr<Feature>(made);
            gMeasuredFeature = feature;
            made->setImageId(VideoArchiveImageStore::getImageId(image));
            VideoArchiveImageStore::getFeatureData(image, feature);
            gFeatureList->add(feature);
            gLastFeature = feature;
            gFeatureList->unmarkAll();
            gFeatureList->selectLast();
        }
        opened = true;
    }
    if (!opened)
        return;
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName("Show FL Event", arguments);
    gMeasuring = false;
}

int32_t vaDrawTabButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    uint16_t id = 0;
    ScrRect* rect = nullptr;
    if (!input.getShort(0, id) || !input.getPointer(1, rect) || rect == nullptr || gViewMode != kFolderViewMode)
        return 1;
    ScrContext context;
    const bool usbPresent = gUsbDriveInstalled != 0;
    switch (id) {
    case 0:
        if (!usbPresent) {
            gVideoArchive.selectInternalDrive();
            break;
        }
        fillFace(context, *rect, gVideoArchive.isUsbDrive());
        drawLetters(context, *rect, "A:", gVideoArchive.isUsbDrive());
        break;
    case 1:
        fillFace(context, *rect, !gVideoArchive.isUsbDrive());
        drawLetters(context, *rect, "C:", !gVideoArchive.isUsbDrive());
        break;
    case 2:
        fillFace(context, *rect, gVideoArchive.isKeywordFilterOn());
        break;
    case 6:
    case 7:
        fillFace(context, *rect, false);
        break;
    default:
        break;
    }
    return 1;
}

int32_t vaHandleTextEditPressCommand(ParamList& input, ParamList&, ParamList&)
{
    uint16_t id = 0;
    if (input.getShort(0, id) && id <= 3)
        gVideoArchive.setTextBoxType(id);
    if (gDesktop.isValid())
        gDesktop->setDirty(true);
    return 1;
}
