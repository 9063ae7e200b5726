#pragma once
// The running program's links between its modules: the real start-up on the fake host, then one
// check per hand-over, run inside the program once it has started (WiringRun.cpp). Each service or
// links object has a file of its checks beside this one, which registers them as its Links; the
// run takes them in the order of kRunOrder (WiringRun.cpp), and each check's failures are replayed
// by its own test, Links/WiringLink.reachesItsProvider/<name>. A module that builds a provider
// adds its check to the file of its links and its name to kRunOrder.
#include "support/TestSupport.h"

#include <initializer_list>
#include <ostream>
#include <string>

class String;

namespace wiring {

struct Link {
    const char* name;
    void (*check)();
};

// The test's name shows the link's.
void PrintTo(const Link& link, std::ostream* out);

// One file's links, registered for the run while the program starts up.
class Links {
public:
    Links(std::initializer_list<Link> links);
};

std::string utf8(const String& text);

// Whether the run chose the board (a board chosen by an earlier run in this process stays).
extern bool gChoseBoard;

// Whether the board log of the run holds the line.
bool boardLogHas(const std::string& line);

// The pages of the printer kit's document files in a folder: the PDF's page count (pdfinfo), and
// whether its first page's picture is there.
int printedPages(const TempDir& folder);

// Points $TARVO_PRINT at a folder of its own while it lives.
class PrintFolderScope {
public:
    PrintFolderScope();
    ~PrintFolderScope();
    PrintFolderScope(const PrintFolderScope&) = delete;
    PrintFolderScope& operator=(const PrintFolderScope&) = delete;
    TempDir folder;

private:
    bool mHad = false;
    std::string mSaved;
};

}  // namespace wiring
