/*
 * Logs an indented entry line when a tracer is built and one "Leaving" line when it ends, with the
 * shared depth counter setting the indent.
 */
#include "containers/CallTrace.h"

#include "containers/FoundationLog.h"

int32_t gCallTraceDepth = 0;

namespace {

void indent()
{
    for (int32_t i = 0; i < gCallTraceDepth; ++i)
        gFoundationLog << "   ";
}

}  // namespace

CallTrace::CallTrace() : CallTrace(0, "", true) {}

// The text is not copied: print() reads it through the stored pointer.
CallTrace::CallTrace(int32_t id, const char* text, bool endLine)
    : mId(id), mText(text != nullptr ? text : ""), mActive(true)
{
    print("", endLine);
    ++gCallTraceDepth;
}

void CallTrace::print(const char* extra, bool endLine) const
{
    indent();
    gFoundationLog << "Id = " << static_cast<long>(mId) << ", " << mText << " " << (extra != nullptr ? extra : "");
    if (endLine)
        gFoundationLog << '\n';
}

void CallTrace::end()
{
    if (!mActive)
        return;
    // Indented before the depth drops, so a tracer entered at depth 0 leaves at three spaces.
    indent();
    gFoundationLog << "Leaving" << '\n';
    --gCallTraceDepth;
    mActive = false;
}
