#pragma once
// The measurement's answers to the modules below it (services/Measure.h), which the program
// installs at start-up.

class Measure;

Measure& measureService();
