/*
 * Serves the archive's side bar: editing markup text, filtering by keyword, renaming images and
 * opening them as features, with the command handlers that paint the tab and text-box buttons.
 * Renaming and opening start from list positions, the checked entries or else the selected one,
 * and turn them into images through the list or the store. Text comes from one shared keyboard
 * call, and nothing typed is stored when the keyboard is cancelled. Renaming and filtering finish
 * by marking the panes for painting.
 */
#include "archive/ArchiveSideBar.h"
#include "archive/BusNames.h"
#include "programs/core/BusNames.h"

#include "archive/ArchiveIcons.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMarkupObject.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/UsbDrive.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MainKeybdWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

constexpr uint16_t kSelectedFace = 0xF1FF;
constexpr uint16_t kPlainFace = 0xFFFF;
constexpr int32_t kFolderViewMode = 6;
constexpr int32_t kVideoViewMode = 0;
constexpr uint16_t kNoFillCross = 0x00F8;
constexpr int32_t kMaxTyped = 256;

// The on-screen keyboard over the text; true when the operator accepted it.
bool askOnKeyboard(String& text, const char* titleKey, bool naming, bool keywords)
{
    String title = currentText(titleKey);
    KeybdRequest request;
    // The request points at the caller's text and the local title, so both must outlive
    // runKeyboard.
    request.text = &text;
    request.multiLine = !naming;
    request.maxLength = kMaxTyped;
    request.allowEmpty = !keywords;
    request.title = &title;
    request.wordList = true;
    // The text box's and feature data's option buttons are the archive's.
    request.optionPress = cmd::kVaHandleTextEditPress.text;
    request.optionBitmap = cmd::kGetVaTextEditBitmap.text;
    return runKeyboard(request);
}

// Flushes the paint at once, so the panes show the change before the command returns. A pane that
// isn't on the desktop is passed over.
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
    // This index is not checked here. The rename tests it with isListed and the opening with
    // getImageAt.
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

// The properties that new markup takes (or the selected object's): a sample line of their width,
// colour and end marks over a box of their fill with a letter of their text colour and size.
void drawPropertiesPreview(DeviceContext& context, const ScrRect& r)
{
    // By use below: 0 is the line thickness, 1 the end marks, 3 the text size, 4 the fill, 5 the
    // line colour and 6 the text colour.
    int32_t props[7] = {};
    gVideoArchive.getProperties(props);
    const int32_t left = r.getLeft() + 15;
    const int32_t right = r.getRight() - 20;
    const int32_t top = r.getTop() + 5;
    const int32_t bottom = r.getBottom() - 1;
    if (right - left < 12 || bottom - top < 20)
        return;
    drawShadedBox(context, left, right, top, bottom, 0, kPlainFace, 4, 0);
    // Values 0 to 2 give 1 to 3 rows; anything else falls back to 1.
    const int32_t thickness = props[0] >= 0 && props[0] <= 2 ? props[0] + 1 : 1;
    const uint16_t lineColor = VideoArchive::getColor(1, props[5]);
    const int32_t lineLeft = left + 6;
    const int32_t lineRight = right - 6;
    const int32_t lineY = top + 12;
    // The drawing calls take unsigned coordinates, where a negative value would wrap to a huge
    // one; it is drawn at 0 instead.
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
    for (int32_t k = 0; k < thickness; ++k) {
        drawLine(context, u(lineLeft), u(lineY + k), u(lineRight), u(lineY + k), lineColor);
        // 0 puts the arrowhead at the right end and 2 at the left; other values draw a bare line.
        // The two strokes run 5 back and 4 up or down, repeated per row so the head thickens with
        // the line.
        if (props[1] == 0 || props[1] == 2) {
            const int32_t tip = props[1] == 0 ? lineRight : lineLeft;
            const int32_t back = props[1] == 0 ? tip - 5 : tip + 5;
            drawLine(context, u(tip), u(lineY + k), u(back), u(lineY + k - 4), lineColor);
            drawLine(context, u(tip), u(lineY + k), u(back), u(lineY + k + 4), lineColor);
        }
    }
    const int32_t boxTop = lineY + 8;
    const int32_t boxBottom = bottom - 4;
    // The box starts 20 below top and ends 4 above bottom, so a height of 24 or less leaves room
    // for the line alone. With the rectangle from 0 to 60 the line is at 17 and the box runs from
    // 25 to 55.
    if (boxBottom <= boxTop)
        return;
    fillRect(context, u(lineLeft), u(lineRight), u(boxTop), u(boxBottom), VideoArchive::getColor(0, props[4]));
    if (props[4] == 1) {
        drawLine(context, u(lineLeft), u(boxTop), u(lineRight), u(boxBottom), kNoFillCross);
        drawLine(context, u(lineLeft), u(boxBottom), u(lineRight), u(boxTop), kNoFillCross);
    }
    context.pushState();
    context.setFont(0);
    context.setFontSize(props[3] == 0 ? 8 : props[3] == 1 ? 14 : 20);
    context.setColor(26);
    context.setDrawColor(VideoArchive::getColor(2, props[6]));
    context.setJustification(DeviceContext::kCentre);
    drawTextLine(context, String("A"), lineLeft, lineRight, boxTop, boxBottom, true, false);
    context.popState();
}

// The text-box types' faces on the text entry, plain and chosen.
struct TextBoxFaces {
    ScrBitmap* plain;
    ScrBitmap* chosen;
};
// Indexed by text-box type, 0 to 3, which is also the button id in the two text-edit commands
// below; the order must stay in step with both.
const TextBoxFaces kTextBoxFaces[] = {{&gVaTextOnlyBitmap, &gVaTextOnlyOnBitmap},
                                      {&gVaTextBoxBitmap, &gVaTextBoxOnBitmap},
                                      {&gVaTextLeaderBitmap, &gVaTextLeaderOnBitmap},
                                      {&gVaTextDataBitmap, &gVaTextDataOnBitmap}};

}  // namespace

void editMarkupText()
{
    if (!gVideoArchive.isShowingImageFeature())
        return;
    String text;
    CountPtr<VAMarkupObject> selected = gVideoArchive.getCurrentMarkup();
    // The selected markup is edited when the archive is out of mode 0 and it is a text box.
    // Otherwise a new text is begun, and the mode becomes 0 even if the keyboard is then
    // cancelled.
    if (gVideoArchive.getMode() != 0 && selected.isValid() && selected->isTextBox()) {
        text = selected->getText();
    } else {
        selected = CountPtr<VAMarkupObject>();
        gVideoArchive.setMode(0);
    }
    const bool featureData = selected.isValid() && selected->getType() == 3;
    if (!askOnKeyboard(text, featureData ? "FeatureData" : "TextBox", false, false))
        return;
    if (!selected.isValid()) {
        ParamList input;
        input.setPointer(0, &text);
        ParamList output;
        CMD_Execute(cmd::kVaAddMarkupText, input, output);
        return;
    }
    // Changes the object in hand; replaceMarkup below then puts it into the stored image, which
    // happens only while the last feature is an image feature.
    selected->setText(text);
    CountPtr<VqfImage> image;
    if (gLastFeature.isValid() && gLastFeature->getType() == kVideoImageFeatureType &&
        gVideoArchiveImageStore.findImageById(static_cast<const VideoImageFeature&>(*gLastFeature).getImageId(), image))
        gVideoArchiveImageStore.replaceMarkup(image, *selected);
    archiveMarkPanes(false, true);
}

void splitKeywords(const String& text, Array<String>& out)
{
    String word;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const uint16_t c = text[i];
        if (!isKeywordEnd(c))
            word += static_cast<String::Char>(c);
        // A word ends at a separator or at the last character, and empty words are dropped: "bore,
        // top" gives bore at the comma, nothing at the space and top at the end.
        if ((isKeywordEnd(c) || i + 1 == text.length()) && word.length() > 0) {
            out.append(word);
            word = String();
        }
    }
}

void setArchiveKeywordFilter(bool on)
{
    // Taken before the change, because a filter turned off needs the full list rebuilt while one
    // that was off all along does not.
    const bool was = gVideoArchive.isKeywordFilterOn();
    gVideoArchive.setKeywordFilter(on);
    if (on) {
        String typed;
        Array<String> words;
        if (askOnKeyboard(typed, "Keywords", false, true))
            splitKeywords(typed, words);
        // A cancelled keyboard and a text of separators alone both leave no words, which turns the
        // filter off again.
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
    // The ids, not the images: each is read whole only at its turn.
    Array<int32_t> images;
    for (uint32_t i = 0; i < positions.count(); ++i) {
        int32_t position = 0;
        // Positions with no listed image drop out here, including an unusable selected index.
        if (positions.get(i, position) && gVideoArchiveImageStore.isListed(gVideoArchiveImageList.idAt(position)))
            images.append(gVideoArchiveImageList.idAt(position));
    }
    if (images.count() == 0)
        return;
    const char* title = gVideoArchive.isUsbDrive() ? "ImageFileA" : "ImageFileC";
    String typed;
    if (images.count() == 1) {
        int32_t position = 0;
        positions.get(0, position);
        gVideoArchiveImageList.getColumnText(position, 0, typed, false);
        int32_t id = 0;
        images.get(0, id);
        CountPtr<VqfImage> image;
        if (!askOnKeyboard(typed, title, true, false) || !gVideoArchiveImageStore.findImageById(id, image))
            return;
        gVideoArchiveImageStore.setText(image, VqfImage::kFileName, typed);
    } else {
        if (!askOnKeyboard(typed, title, true, false))
            return;
        // The images come in list order. The first # in the typed name takes the image's number,
        // counted from 1, and later ones stay: "Part #-#" makes "Part 2-#" for the second image.
        // An image that can't be found is skipped with its number, leaving a gap.
        for (uint32_t j = 0; j < images.count(); ++j) {
            int32_t id = 0;
            CountPtr<VqfImage> image;
            if (!images.get(j, id) || !gVideoArchiveImageStore.findImageById(id, image))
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
        // An image that already has a feature is shown again through it, not added twice. With
        // several images, the last one handled ends up current.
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
            // The id ties the feature to its image; it is set, and the data filled in, before the
            // list gets the feature.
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
    EVT_SetEventName(evt::kShowFlEvent, arguments);
    gMeasurement.endForViewChange();
}

int32_t vaDrawTabButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    uint16_t id = 0;
    ScrRect* rect = nullptr;
    if (!input.getShort(0, id) || !input.getPointer(1, rect) || rect == nullptr)
        return 1;
    ScrContext context;
    // In the video view the button id plays no part; the button shows the markup properties.
    if (gViewMode == kVideoViewMode && gVideoArchive.isShowingImageFeature()) {
        drawPropertiesPreview(context, *rect);
        return 1;
    }
    if (gViewMode != kFolderViewMode)
        return 1;
    const bool usbPresent = gUsbDriveInstalled != 0;
    const bool usb = gVideoArchive.isUsbDrive();
    switch (id) {
    case 0:
        // Painting the A: button doubles as the check for a missing drive: with none present the
        // archive goes back to the internal drive and the button is left unpainted.
        if (!usbPresent) {
            gVideoArchive.selectInternalDrive();
            break;
        }
        fillFace(context, *rect, usb);
        drawLetters(context, *rect, "A:", usb);
        break;
    case 1:
        fillFace(context, *rect, !usb);
        drawLetters(context, *rect, "C:", !usb);
        break;
    case 2:
        fillFace(context, *rect, gVideoArchive.isKeywordFilterOn());
        drawBitmap(context, &gVaKeywordBitmap, static_cast<uint32_t>(rect->getLeft() + 10),
                   static_cast<uint32_t>(rect->getTop() + 1), false, true, kPlainFace, false);
        break;
    case 6:
    case 7: {
        fillFace(context, *rect, false);
        if (!usbPresent)
            break;
        // The face names the target, the drive opposite the current one. Without a USB drive the
        // button stays blank.
        ScrBitmap* face = id == 6 ? (usb ? &gVaCopyToInternalBitmap : &gVaCopyToUsbBitmap)
                                  : (usb ? &gVaMoveToInternalBitmap : &gVaMoveToUsbBitmap);
        drawBitmap(context, face, static_cast<uint32_t>((rect->getLeft() + rect->getRight()) / 2),
                   static_cast<uint32_t>((rect->getTop() + rect->getBottom()) / 2), true, true, kPlainFace, false);
        break;
    }
    default:
        break;
    }
    return 1;
}

int32_t getVaTextEditBitmapCommand(ParamList& input, ParamList& output, ParamList&)
{
    uint16_t id = 0;
    // An id above 3 would run past kTextBoxFaces, so output is left unset.
    if (!input.getShort(0, id) || id > 3)
        return 1;
    const TextBoxFaces& faces = kTextBoxFaces[id];
    output.setPointer(0, gVideoArchive.getTextBoxType() == id ? faces.chosen : faces.plain);
    output.setPointer(1, "");
    return 1;
}

int32_t vaHandleTextEditPressCommand(ParamList& input, ParamList&, ParamList&)
{
    uint16_t id = 0;
    if (input.getShort(0, id) && id <= 3)
        gVideoArchive.setTextBoxType(id);
    // The whole desktop is marked, as the button losing the choice has to change its face too.
    // This happens even when the id was refused.
    if (gDesktop.isValid())
        gDesktop->setDirty(true);
    return 1;
}
