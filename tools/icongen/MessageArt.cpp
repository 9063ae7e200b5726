// The icons of message boxes and failure notices.
#include "IconArt.h"

namespace icongen {

void addMessageIcons(IconTable& icons) { (void)icons; }

}  // namespace icongen
