#pragma once
// The main of a benchmark program on Google Benchmark, whose own main ends with status 0 even when
// a benchmark could not set up its work (SkipWithError): here such a run names the benchmark and
// the program ends with status 1, so that scripts/bench reports it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchMain {

// Reports as the console does and keeps the names of the runs that ended in an error.
class CheckedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                mFailed.push_back(run.benchmark_name() + ": " + run.error_message);
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when every run measured; otherwise the failed runs are listed and the answer is 1.
    int status() const
    {
        for (const std::string& failed : mFailed)
            std::fprintf(stderr, "not measured: %s\n", failed.c_str());
        return mFailed.empty() ? 0 : 1;
    }

private:
    std::vector<std::string> mFailed;
};

inline int run(int argc, char** argv, CheckedReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.status();
}

inline int run(int argc, char** argv)
{
    CheckedReporter reporter;
    return run(argc, argv, reporter);
}

}  // namespace benchMain

#define TARVO_BENCHMARK_MAIN()                                                                                         \
    int main(int argc, char** argv) { return benchMain::run(argc, argv); }
