#pragma once
// The measurement's answers to the modules below it (services/Measure.h), which the program
// installs at start-up.

class Measure;
class OeMeasurement;

Measure& measureService();
// The measurement as the optical edge's automatic circle uses it (setOeMeasurement).
OeMeasurement& measurementOeAnswer();
