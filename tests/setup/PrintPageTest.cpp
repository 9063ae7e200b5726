// The print page on the setup frame: its defaults, the printer code boxes, and the page length,
// which an emptied box keeps.
#include "SetupCentreFixture.h"

#include "misc/SetupSettings.h"
#include "setup/PrintPage.h"

namespace {

using PrintValue = SetupCenterPrintWindow::Value;

// The page's boxes on the screen: the page starts at (165,95), row y at 40 + 30 * row.
constexpr int kPrintBoxX = 165 + 210 + 40;
// Row 0 gives 148 and row 3 gives 238. The tests pass a Value as the row, so the order of that
// enum must match the order of the rows on the page.
constexpr int printRowY(int row) { return 95 + 40 + 30 * row + 13; }

// Keys go through the desktop to the box that was touched. What the box shows is checked before
// setup is left, and what was stored is checked afterwards.
class PrintPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        useTestPages("SetupPrint");
    }

    void open(int level = 1)
    {
        // The level is set on every call, because leaving setup drops it.
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(level));
        // A test may call open() twice. The frame outlives leaving setup, so the start runs only
        // the first time.
        if (!gSetupFrame.isValid())
            start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterPrintWindow>());
        ASSERT_NE(printPage(), nullptr);
    }

    static SetupCenterPrintWindow* printPage() { return pageOf<SetupCenterPrintWindow>(); }
    static std::string printShown(PrintValue v) { return printPage()->value(v)->getValueText().c_str(); }
    // The result is a std::string of its own, so the text outlives the temporary QuickString it is
    // read from.
    static std::string storedText(const String& text) { return QuickString(text).c_str(); }
    // Types the keys into the box of the row and accepts them.
    static void typeIntoRow(int row, std::initializer_list<int32_t> keys)
    {
        // After the touch, the first key replaces the old text: 7 and 2 typed over 66 give 72, not
        // 6672.
        touch(kPrintBoxX, printRowY(row));
        for (int32_t k : keys)
            key(k);
        key(kKeyEnter);
    }
    // Relies on the digit key codes following each other from kKeyDigit0.
    static int32_t digitKey(int d) { return kKeyDigit0 + d; }
};

}  // namespace

TEST_F(PrintPage, showsTheDefaults)
{
    open();
    const std::pair<PrintValue, const char*> expected[] = {
        {PrintValue::kPrintButton, "0"},   {PrintValue::kDestination, "0"}, {PrintValue::kReportType, "0"},
        {PrintValue::kLinesPerPage, "60"}, {PrintValue::kSeparators, "0"},  {PrintValue::kPreLine, ""},
        {PrintValue::kPostLine, "10 13"},  {PrintValue::kPreForm, ""},      {PrintValue::kPostForm, ""},
        {PrintValue::kIncludeLabels, "1"}, {PrintValue::kPrintUnits, "0"},
    };
    for (const auto& [which, text] : expected)
        EXPECT_EQ(printShown(which), text) << which;
}

TEST_F(PrintPage, codeBoxesTakeCodesSeparatedByBlanksAndAnEmptiedOneStaysEmptyAfterARestart)
{
    open();
    // The point key separates two codes.
    typeIntoRow(PrintValue::kPreLine, {digitKey(2), digitKey(7), kKeyDecimalPoint, digitKey(6), digitKey(4)});
    EXPECT_EQ(printShown(PrintValue::kPreLine), "27 64");
    // A code text cannot begin with a blank.
    typeIntoRow(PrintValue::kPreForm, {kKeyDecimalPoint, digitKey(1)});
    EXPECT_EQ(printShown(PrintValue::kPreForm), "1");
    // Twelve characters at most.
    typeIntoRow(PrintValue::kPostForm,
                {digitKey(1), digitKey(2), digitKey(3), kKeyDecimalPoint, digitKey(4), digitKey(5), digitKey(6),
                 kKeyDecimalPoint, digitKey(7), digitKey(8), digitKey(9), digitKey(1), digitKey(2)});
    // The keys spell "123 456 78912", which is 13 characters, so the last digit is lost.
    EXPECT_EQ(printShown(PrintValue::kPostForm), "123 456 7891");
    // The post-line emptied.
    typeIntoRow(PrintValue::kPostLine, {digitKey(1), kKeyCancel});
    // The digit replaces "10 13" and the cancel key then erases that digit, which leaves the box
    // empty.
    EXPECT_EQ(printShown(PrintValue::kPostLine), "");
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    // A new settings object stands for the restart: it has to take its values from storage, not
    // from the object the page saved to.
    gSetupSettings = new SetupSettings();
    EXPECT_EQ(storedText(gSetupSettings->getPreLine()), "27 64");
    EXPECT_EQ(storedText(gSetupSettings->getPreForm()), "1");
    EXPECT_EQ(storedText(gSetupSettings->getPostForm()), "123 456 7891");
    // The default is "10 13", so this shows that a stored empty text is not taken for a missing
    // one.
    EXPECT_EQ(storedText(gSetupSettings->getPostLine()), "");
}

TEST_F(PrintPage, anEmptiedPageLengthKeepsTheStoredOne)
{
    // 66 differs from the default of 60, so keeping the stored length can be told from falling
    // back to the default.
    gSetupSettings->setLinesPerPage(66);
    open();
    typeIntoRow(PrintValue::kLinesPerPage, {digitKey(5), kKeyCancel});
    EXPECT_EQ(printShown(PrintValue::kLinesPerPage), "");
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getLinesPerPage(), 66);
    // The page is shown again to check that it loads the kept length in place of the empty text.
    open();
    EXPECT_EQ(printShown(PrintValue::kLinesPerPage), "66");
    typeIntoRow(PrintValue::kLinesPerPage, {digitKey(7), digitKey(2)});
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getLinesPerPage(), 72);
}

TEST_F(PrintPage, belowLevelOneTouchesAndKeysChangeNothing)
{
    open(0);
    touch(kPrintBoxX, printRowY(PrintValue::kPrintButton) + 1);
    // The digit would replace 60 with 9 if the box took it.
    typeIntoRow(PrintValue::kLinesPerPage, {digitKey(9)});
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getPrintButton(), 0);
    EXPECT_EQ(gSetupSettings->getLinesPerPage(), 60);
}
