// The icons of the on-screen keyboard.
#include "IconArt.h"

namespace icongen {

void addKeyboardIcons(IconTable& icons) { (void)icons; }

}  // namespace icongen
