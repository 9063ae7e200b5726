#pragma once
// The part programs' links: the toolkit, the settings objects and the feature list pane ask the
// program manager and the program cursor through them. Installed before the libraries register
// and taken out again at shut-down.

void installProgramLinks();
void removeProgramLinks();
