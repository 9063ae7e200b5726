#include "services/UnitState.h"

UnitState gUnitState;
