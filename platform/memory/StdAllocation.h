#pragma once
// Standard containers write through whatever the allocation operators hand them, and ours hand
// out null on an exhausted heap. Code that fills standard containers from outside input runs in a
// StdAllocationScope: there an exhausted heap throws std::bad_alloc instead, which that code
// catches and turns into a refusal. Header only, so that every binary holding such code has it.

namespace platform {

inline constinit thread_local int tStdAllocationScopes = 0;

inline bool stdAllocationThrows() { return tStdAllocationScopes > 0; }

class StdAllocationScope {
public:
    StdAllocationScope() { ++tStdAllocationScopes; }
    ~StdAllocationScope() { --tStdAllocationScopes; }
    StdAllocationScope(const StdAllocationScope&) = delete;
    StdAllocationScope& operator=(const StdAllocationScope&) = delete;
};

}  // namespace platform
