#pragma once
// The feature list on the main screen touched row by row and scrolled: "Select Feature" (a
// touched row, or the DRO button at the list's foot), "Do Scroll" (one row), "Do Paged Scroll"
// (one page) and "Get Feature Info" (what a row draws). The same list shows the program's steps
// while a program is edited, and the archive's feature-data screen picks its feature with it.

#include <cstdint>

class ParamList;

int32_t selectFeatureCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t doScrollCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t doPagedScrollCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getFeatureInfoCommand(ParamList& input, ParamList& output, ParamList& registered);
