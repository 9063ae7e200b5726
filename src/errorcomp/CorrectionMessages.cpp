/*
 * Turns a text key into a message box: the text is looked up, a number is put in where one is
 * given, and the box's answer goes back to the caller unchanged.
 */
#include "errorcomp/CorrectionMessages.h"

#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

int32_t showCorrectionBox(const String& text, int32_t buttonSet, int32_t kind)
{
    return showMessageBox(text, buttonSet, kind, 10, nullptr, true, 400, 170);
}

}  // namespace

String correctionText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

int32_t correctionMessage(const char* key, int32_t buttonSet, int32_t kind)
{
    return showCorrectionBox(correctionText(key), buttonSet, kind);
}

int32_t correctionMessage(const char* key, double number, int32_t buttonSet, int32_t kind)
{
    String text = correctionText(key);
    // The number goes in after the lookup, so the text of each language decides where it stands.
    text.strReplace('#', String(number));
    return showCorrectionBox(text, buttonSet, kind);
}
