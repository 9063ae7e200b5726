// The icons of deep controls and the feature, DRO and list buttons. They draw none of their own:
// the feature, step and result icons come with the answers of the commands that feed the rows,
// and the parent mark is one of the toolkit's icons.
#include "IconArt.h"

namespace icongen {

void addListIcons(IconTable& icons) { (void)icons; }

}  // namespace icongen
