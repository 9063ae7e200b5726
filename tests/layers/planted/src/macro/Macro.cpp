// Includes top's header through a macro defined here, through one its own header defines (in
// brackets, named directly and through a second macro) and through one the command line defines,
// which the check cannot read; a macro naming a header of a module it declares is no fault.
#include "macro/Names.h"
#define MACRO_TOP "top/Top.h"
#include MACRO_TOP
#include MACRO_TOP_ANGLED
#define MACRO_CHAIN MACRO_TOP_ANGLED
#include MACRO_CHAIN
#include MACRO_FROM_FLAGS
#include MACRO_OWN
int macroValue() { return topSum() + static_cast<int>(sizeof(Chime)); }
