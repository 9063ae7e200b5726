#include "support/GlobalCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Entry {
    const char* name;
    GlobalStateFn state;
    std::string before;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

struct Around {
    void (*start)();
    void (*end)();
};

std::vector<Around>& arounds()
{
    static std::vector<Around> list;
    return list;
}

// Reads every state before the first test, and after each test names the globals it changed.
// The changed state becomes the one the next test is held to, so that only the test that
// changed it fails.
class GlobalCheckListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        for (const Around& a : arounds())
            a.start();
        if (mRead)
            return;
        mRead = true;
        for (Entry& e : entries())
            e.before = e.state();
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        for (const Around& a : arounds())
            a.end();
        for (Entry& e : entries()) {
            std::string after = e.state();
            if (after == e.before)
                continue;
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " leaves " << e.name << " as " << after
                          << " (found " << e.before << ")";
            e.before = after;
        }
    }

private:
    bool mRead = false;
};

}  // namespace

GlobalCheck::GlobalCheck(const char* name, GlobalStateFn state) { entries().push_back({name, state, {}}); }

void aroundEveryTest(void (*start)(), void (*end)()) { arounds().push_back({start, end}); }

void installGlobalChecks() { testing::UnitTest::GetInstance()->listeners().Append(new GlobalCheckListener); }
