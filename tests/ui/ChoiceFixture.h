#pragma once
// The toolkit fixture with the font stack, a key click that can be heard, a small text table,
// a screen window placed away from the origin, and commands that record what choice controls,
// scroll bars and text buttons tell their owners.

#include "UiFixture.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "graphicsapi/core/FontManager.h"
#include "module/CommandBus.h"
#include "text/TextList.h"
#include "ui/Window.h"

#include <string>
#include <vector>

// One call of a recording command, with the value the control held while it ran.
struct OwnerCall {
    std::string name;
    int16_t id = -1;
    int16_t part = -1;
    double position = -1.0;
    std::string value;
    uint32_t inCells = 0;
    uint32_t outCells = 0;
};

// What "Choice Text" answers to a text button: the text and `cells` of the four longs.
struct TextAnswer {
    std::string text;
    int32_t face = 0;
    int32_t scheme = 0;
    int32_t roundLeft = 0;
    int32_t roundRight = 0;
    int cells = 4;
};

struct ToneRecorder : Beeper {
    std::vector<uint32_t> hertz;
    void beep(uint32_t h, uint32_t, int32_t) override { hertz.push_back(h); }
};

inline std::vector<OwnerCall>& ownerCalls()
{
    static std::vector<OwnerCall> calls;
    return calls;
}

inline TextAnswer& textAnswer()
{
    static TextAnswer answer;
    return answer;
}

inline std::vector<int16_t>& textAsked()
{
    static std::vector<int16_t> ids;
    return ids;
}

class ChoiceTest : public UiTest {
protected:
    // The screen under test: a window at (kWinX, kWinY) on the desktop.
    static constexpr int kWinX = 100;
    static constexpr int kWinY = 50;

    void SetUp() override
    {
        UiTest::SetUp();
        // As after the first full paint, so that dirty-only repaints draw.
        gScreenPainted = true;
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        mOldAudio = gAudioDevice;
        gAudioDevice = &mAudio;
        mAudio.setBeeper(&mTones);
        mAudio.setEnabled(true);
        registerCommands();
        ownerCalls().clear();
        textAsked().clear();
        textAnswer() = TextAnswer();
        mOldCurrent = gCurrentText;
        mOldEnglish = gEnglishText;
        gEnglishText = new TextList();
        gEnglishText->init();
        gEnglishText->insert("ListNo", "No");
        gEnglishText->insert("ListYes", "Yes");
        gEnglishText->insert("ListMM", "mm");
        gEnglishText->insert("ListInch", "inch");
        gEnglishText->insert("Last", "Last entry");
        gCurrentText = gEnglishText;
        mWindow = new Window(ScrRect(kWinX, kWinY, 799, 599), 900);
        gDesktop->addChild(CountPtr<Control>(mWindow));
    }

    void TearDown() override
    {
        mWindow = nullptr;
        gCurrentText = mOldCurrent;
        gEnglishText = mOldEnglish;
        gAudioDevice = mOldAudio;
        UiTest::TearDown();
        if (mOwnFonts)
            deleteFontManager();
    }

    // Adds the control to the screen window; its rectangle is in the window's frame.
    template <class T>
    T* place(T* control)
    {
        mWindow->addChild(CountPtr<Control>(control));
        return control;
    }

    // A touch at a point of the window's frame, through the desktop's handler.
    // kind 0 press, 2 move, 1 release.
    static void touchAt(int x, int y, int32_t kind = 0)
    {
        TouchSample sample;
        sample.x = x + kWinX;
        sample.y = y + kWinY;
        sample.down = kind != 1;
        sample.screen = true;
        desktopTouchHandler(nullptr, kind, &sample);
    }

    int clicks() const
    {
        int n = 0;
        for (uint32_t h : mTones.hertz)
            n += h == 880;
        return n;
    }

    // Pixels of a screen box, row by row.
    static std::vector<uint16_t> grab(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        }
        return out;
    }

    static int countColor(int left, int right, int top, int bottom, uint16_t color)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x)
                n += pixel(x, y) == color;
        }
        return n;
    }

    static int countOther(int left, int right, int top, int bottom, uint16_t color)
    {
        return (right - left + 1) * (bottom - top + 1) - countColor(left, right, top, bottom, color);
    }

    Window* mWindow = nullptr;
    ToneRecorder mTones;

private:
    static void recordValue(OwnerCall& call)
    {
        CountPtr<Control> control;
        if (gDesktop.isValid() && gDesktop->findChildById(call.id, control)) {
            QuickString value = control->getValueText();
            call.value = control->isChecked() ? "checked" : (value.c_str() != nullptr ? value.c_str() : "");
        }
    }

    static int32_t recordChoice(ParamList& input, ParamList& output, ParamList&)
    {
        OwnerCall call;
        call.name = "Choice Changed";
        input.getShort(0, call.id);
        call.inCells = input.count();
        call.outCells = output.count();
        recordValue(call);
        ownerCalls().push_back(call);
        return 0;
    }

    static int32_t recordScroll(ParamList& input, ParamList& output, ParamList&)
    {
        OwnerCall call;
        call.name = "Scroll Report";
        call.inCells = input.count();
        call.outCells = output.count();
        input.getShort(0, call.id);
        input.getShort(1, call.part);
        input.getDouble(2, call.position);
        ownerCalls().push_back(call);
        return 0;
    }

    static int32_t answerText(ParamList& input, ParamList& output, ParamList&)
    {
        int16_t id = 0;
        input.getShort(0, id);
        textAsked().push_back(id);
        String* text = nullptr;
        input.getPointer(1, text);
        EXPECT_TRUE(text != nullptr && text->length() == 0) << "the button hands an empty text";
        const TextAnswer& a = textAnswer();
        *text = a.text.c_str();
        const int32_t values[4] = {a.face, a.scheme, a.roundLeft, a.roundRight};
        for (int i = 0; i < a.cells && i < 4; ++i)
            output.setLong(i, values[i]);
        return 0;
    }

    static void registerCommands()
    {
        CMD_Register("Choice Changed", recordChoice);
        CMD_Register("Scroll Report", recordScroll);
        CMD_Register("Choice Text", answerText);
    }

    bool mOwnFonts = false;
    AudioDevice mAudio;
    AudioDevice* mOldAudio = nullptr;
    CountPtr<TextList> mOldCurrent;
    CountPtr<TextList> mOldEnglish;
};
