#pragma once
// The shape-calibration values of the magnification on the magnifications setup page (circle X,
// circle Y, square X, square Y): the page fills them at its load and writes them back at its
// save, and "Set Halvane Res" (video) writes a new pair here too, so that a shape calibration run
// while the page is open survives the page's save.

inline double gSetupMagHalvaneValues[4] = {0.0, 0.0, 0.0, 0.0};
