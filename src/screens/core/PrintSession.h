#pragma once
// One print at a time. A print keeps the unit serviced between its pages (main-loop steps, the
// printer's busy waits, its status boxes), and in such a step a key, a command or a program
// step can ask for another print: its page would land in the open document of the first, or
// its lines between the first's in "otprint.txt". So every way a print starts holds a session
// while it runs, and a print asked for while one is held is refused, or, for a program step,
// waits. The parts of one print (a report's archived images) run inside its session.

class PrintSession {
public:
    PrintSession();
    ~PrintSession();
    PrintSession(const PrintSession&) = delete;
    PrintSession& operator=(const PrintSession&) = delete;

    // False when another print held the session already: this print is not to run.
    bool held() const { return mHeld; }
    static bool running();

private:
    bool mHeld;
};

// True while a print runs, after telling the operator (a timed "PrintRunning" box) and logging
// that the print of what is refused.
bool refusedWhilePrinting(const char* what);
