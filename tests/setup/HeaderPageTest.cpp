// The report header's texts on the setup page and in the modal editor of the extra menu: every
// user edits them on the keyboard, and only a save stores them.
#include "SetupCentreFixture.h"

#include "misc/SetupSettings.h"
#include "platform/host/PanelLayout.h"
#include "setup/HeaderPage.h"
#include "ui/TextEditBox.h"

namespace {

// What the keyboard was asked for, and the text it hands back.
int32_t gKeyboardLimit = 0;
int32_t gKeyboardMultiline = -1;
const char* gKeyboardAnswer = "Lot 7";

int32_t answeringKeyboard(ParamList& input, ParamList& output, ParamList&)
{
    Control* box = nullptr;
    input.getPointer(4, box);
    input.getLong(3, gKeyboardLimit);
    input.getLong(2, gKeyboardMultiline);
    if (box != nullptr)
        box->setText(String(gKeyboardAnswer));
    output.setLong(0, 1);
    return 1;
}

std::string plain(const String& text) { return QuickString(text).c_str(); }

std::vector<std::string> storedHeader()
{
    const SetupSettings& s = *gSetupSettings;
    return {plain(s.getLeft1()),  plain(s.getLeft2()),  plain(s.getLeft3()),
            plain(s.getRight1()), plain(s.getRight2()), plain(s.getRight3())};
}

// Box k of the setup page and of the editor, on the screen.
constexpr int kHeaderPageBoxX = 165 + 105 + 50;
constexpr int headerPageBoxY(int k) { return 95 + 50 + 40 * k + 15; }
constexpr int kEditorBoxX = 100 + 105 + 50;
constexpr int editorBoxY(int k) { return 135 + 50 + 40 * k + 15; }

class HeaderPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gKeyboardLimit = 0;
        gKeyboardMultiline = -1;
        CMD_Register("Keybd", answeringKeyboard);
        useTestPages("SetupHeader");
        start();
    }

    // The editor run modally on the scripted panel: clicks at screen points, then the key.
    void runEditor(std::initializer_list<std::pair<int, int>> clicks, int virtualKey)
    {
        for (const auto& [x, y] : clicks)
            mHost.click(panel::kScreenLeft + x, panel::kScreenTop + y);
        mHost.keyDown(virtualKey);
        runReportHeaderWindow();
    }
};

}  // namespace

TEST_F(HeaderPage, atLevelZeroTheSetupPageEditsAndStoresTheTextsAndShowsWhatIsStored)
{
    ASSERT_EQ(gSystemConfig.getPasswordLevel(), 0);
    gSetupSettings->setRight3(String("Inspector"));
    CMD_Execute("Setup");
    command("Select Setup Item", rowOf<SetupCenterHeaderWindow>());
    auto* page = pageOf<SetupCenterHeaderWindow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(plain(static_cast<TextEditBox*>(page->box(5))->getText()), "Inspector");
    touch(kHeaderPageBoxX, headerPageBoxY(0));
    EXPECT_EQ(gKeyboardLimit, 38);
    EXPECT_EQ(gKeyboardMultiline, 0);
    EXPECT_EQ(storedHeader()[0], "") << "stored only by the save";
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(storedHeader(), (std::vector<std::string>{"Lot 7", "", "", "", "", "Inspector"}));
}

TEST_F(HeaderPage, theEditorStoresAllSixOnFinishNoneOnQuitAndStaysOpenForATouchOutside)
{
    struct Case {
        int virtualKey;
        const char* left1;
    };
    for (const Case& c : {Case{'Q', ""}, Case{'F', "Lot 7"}}) {
        SCOPED_TRACE(c.virtualKey);
        gSetupSettings->setLeft2(String("Part 12"));
        // A touch outside first: the window stays and takes the touch on its box after it.
        runEditor({{20, 20}, {kEditorBoxX, editorBoxY(0)}}, c.virtualKey);
        EXPECT_EQ(gKeyboardLimit, 38);
        EXPECT_EQ(storedHeader(), (std::vector<std::string>{c.left1, "Part 12", "", "", "", ""}));
        EXPECT_EQ(gModalDepth, 0);
        EXPECT_FALSE(mHost.limitHit());
    }
}

TEST_F(HeaderPage, theEditorPassesTheLivePositionRepaintBy)
{
    auto* editor = new ReportHeaderWindow;
    CountPtr<Control> held(editor);
    fillScreen(0);
    const int x = 100 + 300, y = 135 + 10;
    ScrContext context;
    editor->setDirty(true);
    editor->paintIfNecessary(context, 0, 0, 1);
    EXPECT_EQ(pixel(x, y), 0);
    editor->paintIfNecessary(context, 0, 0, 0);
    EXPECT_NE(pixel(x, y), 0);
    editor->close(false);
}
