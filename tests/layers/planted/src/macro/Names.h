#pragma once
// Names headers for macro's includes: top's in brackets, and one of a module macro declares.
#define MACRO_TOP_ANGLED <top/Top.h>
#define MACRO_OWN "services/Chime.h"
