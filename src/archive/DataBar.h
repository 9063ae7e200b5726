#pragma once
// The data bar: the main window's bottom pane in the archive view, whose five tabs choose which
// values of the data feature the image viewer offers (actual, nominal, deviation, limits,
// plus/minus).

#include "ui/Window.h"

class ParamList;

class VideoArchiveDataBarWindow : public Window {
public:
    static constexpr int16_t kId = 1006;
    VideoArchiveDataBarWindow();
};

// "VA Handle Data Tab Press" (in [0] the tab id) and "VA Get Data Tab Name" (in [0] the tab id,
// [1] a String to fill; out [0] 1 for the selected tab).
int32_t vaHandleDataTabPressCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vaGetDataTabNameCommand(ParamList& input, ParamList& output, ParamList& registered);
