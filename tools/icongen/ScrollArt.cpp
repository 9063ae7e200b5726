// The icons of scroll bars, progress bars and dimples.
#include "IconArt.h"

namespace icongen {

void addScrollIcons(IconTable& icons) { (void)icons; }

}  // namespace icongen
