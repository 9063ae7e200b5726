#pragma once
// The main screens' tests on the UI fixture: the fonts made where no earlier test made them, a
// fresh text list in place of the unit's, and texts as plain strings.

#include "UiFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "support/RealPartPrograms.h"
#include "support/ScreensListening.h"
#include "text/TextList.h"

#include <string>
#include <vector>

inline std::string plainText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// Whether the screen shows the picture with its top-left corner at (left, top): drawing it there
// again by hand changes no pixel.
inline bool pictureAt(ScrBitmap* picture, int left, int top)
{
    const int width = static_cast<int>(picture->width), height = static_cast<int>(picture->height);
    std::vector<uint16_t> shown;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            shown.push_back(UiTest::framePixel(x, y));
    ScrContext own;
    drawBitmap(own, picture, static_cast<uint32_t>(left), static_cast<uint32_t>(top), false, true, 0, false);
    size_t i = 0;
    bool same = true;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            same = same && UiTest::framePixel(x, y) == shown[i++];
    return same;
}

class ScreenTest : public UiTest {
protected:
    // The fonts where there are none yet, and an empty text list for the test to fill.
    void takeFontsAndTexts()
    {
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        mOldText = gCurrentText;
        gCurrentText = new TextList();
        gCurrentText->init();
    }
    void giveBackFontsAndTexts()
    {
        gCurrentText = mOldText;
        if (mOwnFonts)
            deleteFontManager();
    }

    CountPtr<TextList> mOldText;
    bool mOwnFonts = false;
    // The tool bar's, the program list's and the main loop's calls reach the real program manager.
    RealPartPrograms mPartPrograms;
    // What the measurement and the video core tell reaches the screens as in the unit.
    ScreensListening mScreensListening;
};
