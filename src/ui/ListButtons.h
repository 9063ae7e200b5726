#pragma once
// The buttons of the feature list pane and of command-fed lists. They keep the touch behaviour
// of ButtonControl (a touch runs the press command with the id) but draw themselves from what a
// command answers at every paint: they hold no list and do not scroll. The owner's command maps
// each id to the row or entry it stands for, so scrolling the owner's list changes what the same
// buttons show. The bitmap command of DynamicButtonIcon is that command.
// - FeatureButton: one row of the feature list (or of the program's steps): the selected look,
//   the check mark or the pass/fail icon, the parent mark, the row's icon, its name and a marker.
// - DROButton: brings the DRO back into the centre pane; light yellow while the DRO is shown.
// - TextListButton: one entry or tab with its text and selected look from a command.

#include "ui/ButtonFace.h"

// The DRO button of the feature list pane.
constexpr int16_t WID_DRO_BUTTON = 1022;

class FeatureButton : public DynamicButtonIcon {
public:
    static constexpr uint16_t kWhite = 0xFFFF;
    static constexpr uint16_t kLightYellow = 0xF1FF;
    static constexpr uint16_t kLightGrey = 0x1CE7;
    static constexpr uint16_t kMarkerColour = 0x00F8;

    FeatureButton();
    FeatureButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* infoCommand);
    FeatureButton(const FeatureButton& other) = default;
    FeatureButton& operator=(const FeatureButton& other) = default;
    ~FeatureButton() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Bit 0: the feature list changed.
    bool update(int32_t changeMask) override;
};

class DROButton : public DynamicButtonIcon {
public:
    static constexpr uint16_t kTopLine = 0xD39C;

    DROButton();
    // The bitmap command is kept but not used.
    DROButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand);
    DROButton(const DROButton& other) = default;
    DROButton& operator=(const DROButton& other) = default;
    ~DROButton() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Bit 0: the centre pane changed.
    bool update(int32_t changeMask) override;
};

class TextListButton : public DynamicButtonIcon {
public:
    TextListButton();
    TextListButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand,
                   int32_t justification, int32_t fontSize);
    TextListButton(const TextListButton& other);
    TextListButton& operator=(const TextListButton& other);
    ~TextListButton() override;

    // An empty text command draws nothing, not even the background.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    int32_t getJustification() const { return mJustification; }
    int32_t getFontSize() const { return mFontSize; }

private:
    int32_t mJustification = 0;
    int32_t mFontSize = 0;
};
