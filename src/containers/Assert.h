#pragma once
// TARVO_ASSERT checks an invariant of our own code, never outside input (that is checked, logged
// and refused). Builds with TARVO_ASSERTS (the sanitizer tree) log the failed condition and abort;
// other builds compile the condition without evaluating it.

#if TARVO_ASSERTS
#define TARVO_ASSERT(condition) ((condition) ? static_cast<void>(0) : tarvoAssertFailed(#condition, __FILE__, __LINE__))
#else
#define TARVO_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif

[[noreturn]] void tarvoAssertFailed(const char* condition, const char* file, int line);
