#include "containers/CallTrace.h"

#include "module/OtLog.h"

int32_t gCallTraceDepth = 0;

namespace {

void indent()
{
    for (int32_t i = 0; i < gCallTraceDepth; ++i)
        gOtLog << "   ";
}

} // namespace

CallTrace::CallTrace() : CallTrace(0, "", true)
{
}

CallTrace::CallTrace(int32_t id, const char* text, bool endLine)
    : mId(id), mText(text != nullptr ? text : ""), mActive(true)
{
    print("", endLine);
    ++gCallTraceDepth;
}

void CallTrace::print(const char* extra, bool endLine) const
{
    indent();
    gOtLog << "Id = " << static_cast<long>(mId) << ", " << mText << " "
           << (extra != nullptr ? extra : "");
    if (endLine)
        gOtLog << '\n';
}

void CallTrace::end()
{
    if (!mActive)
        return;
    indent();
    gOtLog << "Leaving" << '\n';
    --gCallTraceDepth;
    mActive = false;
}
