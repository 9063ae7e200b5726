#include "axisbd/windows/AxisWindowLinks.h"

#include "module/NotConnected.h"

namespace {
EncoderPageLinks gDefaultEncoderPageLinks;
EncoderPageLinks* gEncoderPageLinks = &gDefaultEncoderPageLinks;
}  // namespace

bool EncoderPageLinks::isEncoderPageOpen()
{
    logNotConnected("EncoderPageLinks::isEncoderPageOpen");
    return false;
}

int32_t EncoderPageLinks::selectedAxis()
{
    logNotConnected("EncoderPageLinks::selectedAxis");
    return 0;
}

void EncoderPageLinks::savePage() { logNotConnected("EncoderPageLinks::savePage"); }
void EncoderPageLinks::loadPage() { logNotConnected("EncoderPageLinks::loadPage"); }

EncoderPageLinks& encoderPageLinks() { return *gEncoderPageLinks; }
void setEncoderPageLinks(EncoderPageLinks* links)
{
    gEncoderPageLinks = links != nullptr ? links : &gDefaultEncoderPageLinks;
}
