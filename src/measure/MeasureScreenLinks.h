#pragma once
// The measurement's answers to the main screens (screens/MainMeasureLinks.h), which the program
// installs at start-up.

class MainMeasureLinks;

MainMeasureLinks& measureScreenLinks();
