#pragma once
// The loaders of the built-in translations. Each initialises the list of its own holder and
// enters its table; only the chosen language's loader runs at start-up (LanguageStartup.h).

// Windows-1252 tables that follow the English table key for key (a few keys show English).
void loadGermanText();
void loadFrenchText();
void loadItalianText();
// The tables of the common language key list: Czech and Polish in Windows-1250, Spanish in
// Windows-1252.
void loadCzechText();
void loadSpanishText();
void loadPolishText();
