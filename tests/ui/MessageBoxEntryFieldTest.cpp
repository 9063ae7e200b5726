/*
 * These tests cover a message box that holds a real edit field. One builds the box directly and
 * looks at the field; the others script keys and clicks first and then call showMessageBox, which
 * returns once the box is answered. In a script, digits are typed while E, F and Q stand for
 * ENTER, FINISH and QUIT. The field takes keys before the box does, and the caller's string
 * changes only when the answer is Ok.
 */
#include "EditBoxFixture.h"

#include <algorithm>

namespace {

// The usual 400 x 170 box lies at (200, 215)-(600, 385); its Ok and Cancel buttons.
constexpr int kOkX = 345;
// The buttons are 89 wide and start at 100 and 210 inside the box, so their middles lie near 200 +
// 145 and 200 + 255 on the screen.
constexpr int kCancelX = 455;
constexpr int kButtonY = 350;

// Looks for a whole recorded line, not for a part of one.
bool drewLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(EntryTest, FieldSitsBetweenMessageAndButtonsWithTheFocus)
{
    String result("12.5");
    MessageBoxWindow* box =
        new MessageBoxWindow(ScrRect(400, 170, 0, 0, ScrRect::kCentred), String("Length?"),
                             MessageBoxWindow::kEntryOkCancel, 0, EditBox::kLength, &result, 0, true);
    CountPtr<Control> held(box);
    gDesktop->addChild(held);
    CountPtr<Control> field = box->getEditField();
    ASSERT_TRUE(field.isValid());
    // The rectangle is relative to the box; its bottom at 99 stays above the buttons, which start
    // at 111.
    EXPECT_EQ(*field->getRect(), ScrRect(50, 70, 349, 99));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->getMode(), EditBox::kLength);
    // The value text carries fifteen decimals, while the shown text is rounded to four and padded
    // to ten characters.
    EXPECT_EQ(text(field->getValueText()), "12.500000000000000");
    EXPECT_EQ(text(static_cast<EditBox&>(*field).getText()), "   12.5000") << "12.5 mm to the tenth of a micrometre";
    EXPECT_EQ(text(result), "12.5") << "only a password box empties the caller's text";
    box->close(false);

    // No field without the factory.
    setMessageBoxFieldFactory(nullptr);
    // This box is never added to the desktop, since only what the constructor creates is of
    // interest.
    MessageBoxWindow plain(ScrRect(400, 170, 0, 0, ScrRect::kCentred), String("x"), MessageBoxWindow::kEntryOkCancel, 0,
                           EditBox::kLength, &result, 0, false);
    EXPECT_FALSE(plain.getEditField().isValid());
    plain.close(false);
}

// A single F both ends the typing and answers the box, so "1234" replaces the caller's "secret".
TEST_F(EntryTest, PasswordBoxStartsEmptyShowsStarsAndFinishCopiesTheEntry)
{
    String result("secret");
    gScreenPainted = true;  // as after the first full paint, so dirty controls repaint
    script("1234F");
    const int32_t answer = showMessageBox(String("Password"), MessageBoxWindow::kEntryOkCancel,
                                          MessageBoxWindow::kKindPassword, EditBox::kDigits, &result, true, 400, 170);
    EXPECT_EQ(answer, MessageBoxWindow::kAnswerOk);
    EXPECT_EQ(text(result), "1234");
    const std::vector<std::string> lines = takeLines();
    EXPECT_TRUE(drewLine(lines, "****")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(drewLine(lines, "1234"));
    EXPECT_FALSE(drewLine(lines, "secret")) << "the old text is never shown";
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(EntryTest, QuitWhileTypingRestoresTheFieldInsteadOfCancelling)
{
    String result("old");
    // Q throws away the 12 and leaves the box open, so the 7 starts a new entry. The result is
    // "7", not "127".
    script("12Q7");
    scriptClick(kOkX, kButtonY);
    const int32_t answer = showMessageBox(String("Password"), MessageBoxWindow::kEntryOkCancel,
                                          MessageBoxWindow::kKindPassword, EditBox::kDigits, &result, true, 400, 170);
    EXPECT_EQ(answer, MessageBoxWindow::kAnswerOk);
    EXPECT_EQ(text(result), "7");
}

TEST_F(EntryTest, OkTakesOverAValueBeingTypedAndCancelCopiesNothing)
{
    String result("1");
    script("7");
    // The 7 is still being typed when Ok is touched, so the box has to take it over before
    // copying.
    scriptClick(kOkX, kButtonY);
    EXPECT_EQ(showMessageBox(String("Length?"), MessageBoxWindow::kEntryOkCancel, 0, EditBox::kLength, &result, true,
                             400, 170),
              MessageBoxWindow::kAnswerOk);
    EXPECT_EQ(text(result), "7.000000000000000") << "the value in millimetres";

    // For the cancelled round the display is in inches, and the caller's "2" must come back
    // unconverted.
    display().setInch(true);
    result = "2";
    script("5");
    scriptClick(kCancelX, kButtonY);
    EXPECT_EQ(showMessageBox(String("Length?"), MessageBoxWindow::kEntryOkCancel, 0, EditBox::kLength, &result, true,
                             400, 170),
              MessageBoxWindow::kAnswerCancel);
    EXPECT_EQ(text(result), "2");
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(EntryTest, EnterStaysInTheBoxAndANullResultStillAnswers)
{
    // E finishes the typing but not the box, which waits for the F after the pause.
    script("5E");
    mHost.pause(200);
    script("F");
    EXPECT_EQ(showMessageBox(String("Count?"), MessageBoxWindow::kEntryOkCancel, 0, EditBox::kWholeNumber, nullptr,
                             true, 400, 170),
              MessageBoxWindow::kAnswerOk);
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(mHost.limitHit());
}

}  // namespace
