#pragma once
// The main screens hearing the modules below them in those modules' own words: the measurement's
// listener and the video core's. The program installs these objects; the screens' tests install
// the same ones, so that they see the panes painted, the list shown and the measurement's screen
// begun as the unit does.

class MeasurementListener;
class VideoCoreListener;

MeasurementListener& screensMeasurementListener();
VideoCoreListener& screensVideoCoreListener();
