#include "archive/PropertiesDialog.h"

#include "archive/VideoArchive.h"
#include "devices/Sound.h"
#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "ui/ButtonControl.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"

#include <algorithm>
#include <new>

namespace {

constexpr int32_t kDialogEnter = 16;
constexpr int32_t kDialogFinish = 17;
constexpr int32_t kDialogQuit = 19;
constexpr int16_t kLarge = 70;
constexpr int16_t kSmall = 50;
const char* const kPropEvent = "Video Archive Prop Event";

int32_t onPropEvent(ParamList& arguments, ParamList& registered)
{
    VideoArchiveProperties* dialog = nullptr;
    int16_t id = 0;
    if (registered.getPointer(0, dialog) && dialog != nullptr && arguments.getShort(0, id))
        dialog->handleButton(id);
    return 0;
}

CountPtr<Control> propButton(const ScrRect& rect, int32_t id, uint16_t face)
{
    return CountPtr<Control>(new (std::nothrow) ButtonControl(rect, static_cast<int16_t>(id), "VA Prop Button", face, 0,
                                                              8, false, "", 0, "", "", false, "", true));
}

ButtonControl* asButton(const CountPtr<Control>& control)
{
    return control.isValid() ? dynamic_cast<ButtonControl*>(&*control) : nullptr;
}

void crossLines(ScrContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    for (int32_t j = 0; j < 3; ++j) {
        if (x0 + j < 0 || y0 < 0 || y1 < 0)
            continue;
        dc.drawLine(uint32_t(x0 + j), uint32_t(y0), uint32_t(x1 + j), uint32_t(y1), 0x00F8, 1, 0);
        dc.drawLine(uint32_t(x0 + j), uint32_t(y1), uint32_t(x1 + j), uint32_t(y0), 0x00F8, 1, 0);
    }
}

}  // namespace

VideoArchiveProperties::VideoArchiveProperties(const int32_t properties[kMarkupPropertyCount])
    : ModalWindow(ScrRect(450, 360, 0, 0, ScrRect::kCentred), kId, false, 0.0)
{
    for (int k = 0; k < kMarkupPropertyCount; ++k)
        mProperties[k] = properties[k];
    for (int32_t i = 0; i < 4; ++i) {
        mAttributes[i] = propButton(ScrRect(20, 20 + 85 * i, 68, 66, ScrRect::kOriginSize), i + 1, 0xFFFF);
        addChild(mAttributes[i]);
    }
    addChild(
        CountPtr<Control>(new (std::nothrow) LineGraphicalItem(ScrRect(100, 14, 102, getMaxY() - 12), 0, 0x18C6, "")));
    for (int32_t i = 0; i < 3; ++i) {
        mTargets[i] = propButton(ScrRect(120, 60 + 85 * i, 69, 66, ScrRect::kOriginSize), i + 5, 0xFFFF);
        addChild(mTargets[i]);
    }
    for (int32_t i = 0; i < 9; ++i) {
        const int32_t s = i == mProperties[4] ? kLarge : kSmall;
        mSwatches[i] =
            propButton(ScrRect(240 + 75 * (i % 3) - s / 2, 92 + 85 * (i / 3) - s / 2, s, s, ScrRect::kOriginSize),
                       i + 8, VideoArchive::getColor(0, i));
        addChild(mSwatches[i]);
    }
    ParamList registered;
    registered.setPointer(0, this);
    mSubscription = EVT_Register(kPropEvent, 128, false, onPropEvent, registered);
}

VideoArchiveProperties::~VideoArchiveProperties() { EVT_Unregister(mSubscription); }

void VideoArchiveProperties::resizeSwatch(int32_t index, int16_t size)
{
    if (ButtonControl* button = asButton(swatch(index)))
        button->resizeCentred(size, size);
}

void VideoArchiveProperties::recolourNoneSwatch()
{
    if (ButtonControl* button = asButton(mSwatches[1]))
        button->setFaceColor(VideoArchive::getColor(mTarget, 1));
}

void VideoArchiveProperties::handleButton(int32_t id)
{
    if (id >= 1 && id <= 4) {
        int32_t& value = mProperties[id - 1];
        if (id == 3)
            value = value >= 1 && value < 4 ? value + 1 : 1;
        else
            value = value >= 0 && value < 2 ? value + 1 : 0;
        mAttributes[id - 1]->setDirty(true);
    } else if (id >= 5 && id <= 7) {
        const int32_t oldIndex = targetIndex();
        mTarget = id - 5;
        const int32_t newIndex = targetIndex();
        if (oldIndex != newIndex) {
            resizeSwatch(oldIndex, kSmall);
            resizeSwatch(newIndex, kLarge);
        }
        recolourNoneSwatch();
        for (const CountPtr<Control>& target : mTargets)
            target->setDirty(true);
    } else if (id >= 8 && id <= 16) {
        const int32_t oldIndex = targetIndex();
        targetIndex() = id - 8;
        recolourNoneSwatch();
        if (oldIndex == id - 8)
            return;
        resizeSwatch(oldIndex, kSmall);
        resizeSwatch(id - 8, kLarge);
        mTargets[mTarget]->setDirty(true);
    }
    setDirty(true);
}

void VideoArchiveProperties::drawAttribute(int32_t id, const ScrRect& r)
{
    ScrContext dc;
    switch (id) {
    case 5:
        fillRect(dc, uint32_t(std::max(0, r.getLeft() + 15)), uint32_t(std::max(0, r.getRight() - 15)),
                 uint32_t(std::max(0, r.getTop() + 15)), uint32_t(std::max(0, r.getBottom() - 15)),
                 VideoArchive::getColor(0, mProperties[4]));
        if (mProperties[4] == 1)
            crossLines(dc, r.getLeft() + 15, r.getTop() + 15, r.getRight() - 17, r.getBottom() - 15);
        break;
    case 6: {
        const int32_t middle = (r.getTop() + r.getBottom()) / 2;
        fillRect(dc, uint32_t(std::max(0, r.getLeft() + 10)), uint32_t(std::max(0, r.getRight() - 10)),
                 uint32_t(std::max(0, middle - 2)), uint32_t(std::max(0, middle + 2)),
                 VideoArchive::getColor(1, mProperties[5]));
        break;
    }
    case 7: {
        dc.setFont(0);
        dc.setFontSize(40);
        dc.setColor(26);
        dc.setDrawColor(VideoArchive::getColor(2, mProperties[6]));
        int32_t x = r.getLeft() + 15;
        int32_t y = r.getBottom() - 15;
        drawString(dc, String("A"), x, y);
        break;
    }
    case 9:
        if (mTarget == 0)
            crossLines(dc, r.getLeft() + 2, r.getTop() + 3, r.getRight() - 4, r.getBottom() - 3);
        break;
    default:
        break;
    }
}

bool VideoArchiveProperties::keyPress(int32_t key)
{
    if (key == kDialogEnter || key == kDialogFinish) {
        playSound(1);
        gVideoArchive.setProperties(mProperties);
        close(true);
    } else if (key == kDialogQuit) {
        playSound(1);
        close(true);
    }
    return true;
}

bool VideoArchiveProperties::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    if (mRect.containsTouch(point))
        return Window::touchPress(point, touchFlag);
    playSound(1);
    gVideoArchive.setProperties(mProperties);
    close(true);
    return true;
}

void VideoArchiveProperties::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (mHidden)
        return;
    drawRoundedPanel(context, mRect.getLeft() + x, mRect.getRight() + x, mRect.getTop() + y, mRect.getBottom() + y, 0,
                     1, 15);
    Window::paint(context, x, y, mode);
    for (int32_t id = 5; id <= 7; ++id) {
        ScrRect r = *mTargets[id - 5]->getRect();
        r.offset(mRect.getLeft() + x, mRect.getTop() + y);
        drawAttribute(id, r);
    }
    ScrRect none = *mSwatches[1]->getRect();
    none.offset(mRect.getLeft() + x, mRect.getTop() + y);
    drawAttribute(9, none);
    setDirty(false);
}

int32_t vaPropButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    EVT_SetEventName(kPropEvent, input);
    return 1;
}

void VideoArchive::showProperties()
{
    int32_t values[kMarkupPropertyCount];
    getProperties(values);
    CountPtr<Control> dialog(new (std::nothrow) VideoArchiveProperties(values));
    if (!dialog.isValid() || !gDesktop.isValid())
        return;
    gDesktop->addChild(dialog);
    static_cast<ModalWindow&>(*dialog).runModal();
}
