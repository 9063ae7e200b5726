// The icons of deep controls and the feature, DRO and list buttons.
#include "IconArt.h"

namespace icongen {

void addListIcons(IconTable& icons)
{
    (void)icons;
}

} // namespace icongen
