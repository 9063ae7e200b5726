#pragma once
// What the error compensation tells of its work on the tables, in its own words: a calibration or
// a file save is about to read the tables, the tables changed (a calibration, a file load), and a
// long file step begins (with the text key that names it) and ends. The program's wiring shows
// them (the setup page's edits taken first, the page shown again, the title's message); until it
// is installed nobody is told.

class CorrectionEvents {
public:
    virtual ~CorrectionEvents() = default;

    virtual void readingTables() {}
    virtual void tablesChanged() {}
    virtual void fileStarted(const char*) {}
    virtual void fileEnded() {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
CorrectionEvents& correctionEvents();
void setCorrectionEvents(CorrectionEvents* events);
