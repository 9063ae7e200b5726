#pragma once
// A button that draws a text in place of a bitmap. At every paint it asks its text command for
// the text and for how to draw it: the command gets the id as a short in cell 0 and a String to
// fill in cell 1, and answers four longs: the face colour, the colour scheme of the text, and
// whether to round the left and the right side. Nothing of the answer is kept, so whoever changes
// what the command would answer asks for a repaint.
//
// Styles: 0 a face of the answered colour, 1 a white box with a black frame, 2 a gradient
// button. The press, access-level and enabled behaviour are those of ButtonControl; there is no
// pressed look and no greyed state.

#include "ui/ButtonControl.h"

class DynamicTextButton : public ButtonControl {
public:
    enum Style { kFilled = 0, kFramed = 1, kGradient = 2 };

    DynamicTextButton();
    DynamicTextButton(const ScrRect& rect, int16_t id, const char* pressCommand, const char* textCommand, int32_t style,
                      int32_t fontSize, int32_t justification, uint16_t faceColor);
    DynamicTextButton(const DynamicTextButton& other);
    DynamicTextButton& operator=(const DynamicTextButton& other);
    ~DynamicTextButton() override;

    // Leaves the justification, font size and colour scheme it set on the context. An answer
    // that cannot be read is logged and nothing is drawn.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    const QuickString& getTextCommand() const { return mTextCommand; }
    int32_t getTextStyle() const { return mTextStyle; }

private:
    void copyFrom(const DynamicTextButton& other);

    int32_t mTextJustification = 0;
    int32_t mTextFontSize = 12;
    int32_t mTextStyle = kFilled;
    QuickString mTextCommand;
};
