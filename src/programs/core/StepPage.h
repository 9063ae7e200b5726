#pragma once
// The controls the steps' edit pages are made of; rectangles relative to the page.

#include "containers/CountPtr.h"
#include "ui/Control.h"

// A text of the key, at font size 20 unless given.
CountPtr<Control> stepPageLabel(int x, int y, int width, int height, const char* key, int fontSize = 20);
// A 25 x 25 check box, not ticked.
CountPtr<Control> stepPageCheckBox(int x, int y);
