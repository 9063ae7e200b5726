#pragma once
// The magnification library on the command bus: the nine commands through which other parts read
// and set the current magnification's calibration values, create and delete magnifications and
// answer the magnification choice of a program step, and the kinds of the magnification and image
// steps.

// "New Mag", "Delete Mag", "Get Pixel Res", "Set Pixel Res", "Set Halvane Res",
// "Get Artifact Diameter", "Change Mag Button", "SetCurMagOeData", "GetCurMagOeData".
void registerMagnificationLibrary();
