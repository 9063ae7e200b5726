/*
 * Routes the correction messages through a replaceable links object. Each message function first
 * resolves the key to its text, then hands both to the links in use, whose answer it returns.
 */
#include "errorcomp/ErrorCompLinks.h"

#include "module/NotConnected.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {
ErrorCompLinks gDefaultErrorCompLinks;
ErrorCompLinks* gErrorCompLinks = &gDefaultErrorCompLinks;
}  // namespace

// The default shows the text and leaves the key unused; the key is there for a replacement that
// must tell messages apart without depending on the language.
int32_t ErrorCompLinks::showMessage(const char*, const String& text, int32_t buttonSet, int32_t kind)
{
    return showMessageBox(text, buttonSet, kind, 10, nullptr, true, 400, 170);
}

ErrorCompLinks& errorCompLinks() { return *gErrorCompLinks; }

void setErrorCompLinks(ErrorCompLinks* links) { gErrorCompLinks = links != nullptr ? links : &gDefaultErrorCompLinks; }

String correctionText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

int32_t correctionMessage(const char* key, int32_t buttonSet, int32_t kind)
{
    return errorCompLinks().showMessage(key, correctionText(key), buttonSet, kind);
}

int32_t correctionMessage(const char* key, double number, int32_t buttonSet, int32_t kind)
{
    String text = correctionText(key);
    text.strReplace('#', String(number));
    return errorCompLinks().showMessage(key, text, buttonSet, kind);
}
