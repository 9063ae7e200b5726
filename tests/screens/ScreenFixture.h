#pragma once
// The main screens' tests on the UI fixture: the fonts made where no earlier test made them, a
// fresh text list in place of the unit's, and texts as plain strings.

#include "UiFixture.h"

#include "graphicsapi/FontManager.h"
#include "text/TextList.h"

#include <string>

inline std::string plainText(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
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
};
