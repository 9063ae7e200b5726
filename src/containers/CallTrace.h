#pragma once
// A scope tracer for code under diagnosis: it logs "Id = <id>, <text>" when it is built and
// "Leaving" when its scope ends, indented by three spaces per tracer alive, so nested calls
// read as a tree in the log. Nothing creates tracers in normal operation. Main thread only.

#include <cstdint>

extern int32_t gCallTraceDepth;

class CallTrace {
public:
    CallTrace();
    // With endLine clear the entry line stays open, and the next log text continues it.
    CallTrace(int32_t id, const char* text, bool endLine = true);
    ~CallTrace() { end(); }
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;

    // One more line in the entry format with the extra text appended.
    void print(const char* extra, bool endLine = true) const;
    // Logs "Leaving" once; later calls and the destructor do nothing.
    void end();

private:
    int32_t mId;
    const char* mText;
    bool mActive;
};
