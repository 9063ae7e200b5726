/*
 * Adds the chime's ring to 2 * 1; Alias.cpp and Declarer.cpp declare baseTwice themselves, so its
 * signature must stay in step with theirs.
 */
#include "base/Base.h"
#include "services/Chime.h"
int baseTwice() { return 2 * baseValue() + chime().ring(); }
#include "BaseMade.inc"
