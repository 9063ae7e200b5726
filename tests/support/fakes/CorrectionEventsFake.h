#pragma once
// The shared fake of what the error compensation tells of its work: each event in order
// ("reading", "changed", a file step's key, "ended"). Installed while it lives.

#include "errorcomp/CorrectionEvents.h"
#include "services/ScopedService.h"

#include <string>
#include <vector>

class CorrectionEventsFake : public CorrectionEvents {
public:
    void readingTables() override { log.push_back("reading"); }
    void tablesChanged() override { log.push_back("changed"); }
    void fileStarted(const char* key) override { log.push_back(key); }
    void fileEnded() override { log.push_back("ended"); }

    std::vector<std::string> log;

private:
    ScopedService<CorrectionEvents> mInstalled{this, correctionEvents, setCorrectionEvents};
};
