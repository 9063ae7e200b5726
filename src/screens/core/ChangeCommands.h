#pragma once
// Changing how the selected feature was obtained without measuring again: another construction
// from the parents it has, another angle type, fit routine or recognised type, or another of its
// tolerances as the current one. The commands open a choice popup and apply the choice.

#include "containers/CountPtr.h"

#include <cstdint>

class Construction;
class ParamList;

int32_t changeTypeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTypeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeMagicTypeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeFitRoutineButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTolCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTolButtonCommand(ParamList& input, ParamList& output, ParamList& registered);

// Rebuilds the selected feature from copies of its parents' results in its measurement frame;
// the result and the construction change only when the construction succeeds.
bool reconstructSelected(const CountPtr<Construction>& construction);
