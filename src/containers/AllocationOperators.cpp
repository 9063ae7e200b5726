// The global allocation operators. Every form is replaced, so that nothing reaches the C++
// library's own operators: they never throw, a request of 0 bytes and a release of null are
// logged and ignored, and an exhausted heap logs "Heap out of memory" and yields null.
//
// With the block heap built in, memory comes from one area reserved on the first request. Until
// `createHeap` runs (the reserve phase, static initialisation) requests are cut from the front of
// the area and are never freed; afterwards the heap serves the rest. Without it, thin wrappers
// over malloc keep the same contract, so that the sanitizers see every allocation.
//
// Inside a StdAllocationScope (code filling standard containers from outside input) the throwing
// forms throw std::bad_alloc on an exhausted heap instead, since those containers cannot take null.
//
// Over-aligned requests get a larger allocation with the address of its start stored just before
// the aligned address; only the aligned forms of delete read it, and they pair with aligned new.

#include "containers/MemoryAllocator.h"

#include "containers/FoundationLog.h"
#include "platform/memory/StdAllocation.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if TARVO_BLOCK_HEAP
#include "platform/memory/ReserveArea.h"
#endif

namespace {

constexpr std::size_t kDefaultAlignment = 16;

void* allocateRaw(std::size_t size);
void releaseRaw(void* p);

void* allocateChecked(std::size_t size, const char* zeroText)
{
    if (size == 0) {
        gFoundationLog << zeroText << '\n';
        return nullptr;
    }
    void* p = allocateRaw(size);
    if (p == nullptr)
        heapOutOfMemory();
    return p;
}

// Libraries in the process delete null through these operators thousands of times a run: the
// first of each form is logged, the rest only counted for the line at shut-down.
std::atomic<std::uint32_t> gNullDeletes{0};
std::atomic<std::uint32_t> gNullArrayDeletes{0};

std::atomic<std::uint32_t>& nullCounter(const char* nullText);

void releaseChecked(void* p, const char* nullText)
{
    if (p == nullptr) {
        if (nullCounter(nullText).fetch_add(1, std::memory_order_relaxed) == 0)
            gFoundationLog << nullText << '\n';
        return;
    }
    releaseRaw(p);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, const char* zeroText)
{
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align <= kDefaultAlignment)
        return allocateChecked(size, zeroText);
    if (size == 0) {
        gFoundationLog << zeroText << '\n';
        return nullptr;
    }
    if (size > SIZE_MAX - align) {
        heapOutOfMemory();
        return nullptr;
    }
    void* raw = allocateRaw(size + align);
    if (raw == nullptr) {
        heapOutOfMemory();
        return nullptr;
    }
    // The raw start is 16-aligned and align is at least 32, so there are 16 bytes or more in front.
    std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(raw) + align) & ~(std::uintptr_t(align) - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

void releaseAligned(void* p, std::align_val_t alignment, const char* nullText)
{
    if (static_cast<std::size_t>(alignment) <= kDefaultAlignment || p == nullptr) {
        releaseChecked(p, nullText);
        return;
    }
    releaseRaw(static_cast<void**>(p)[-1]);
}

#if TARVO_BLOCK_HEAP

constexpr std::size_t kAreaBytes = std::size_t(TARVO_HEAP_MB) * 1024 * 1024;
constexpr std::uint32_t kResidentFreeBudget = 8 * 1024 * 1024;
static_assert(kAreaBytes < (std::size_t(1) << 32), "the heap's offsets are 32-bit");

// Constant-initialised: the C++ library allocates before our static initialisers run.
constinit std::atomic<int> gReserveState{0};  // 0 not yet asked, 1 asking, 2 done
constinit std::atomic<std::uintptr_t> gReservePointer{0};
constinit std::atomic<std::size_t> gReserveRemaining{0};

void reserveHeapArea()
{
    int state = 0;
    if (gReserveState.compare_exchange_strong(state, 1, std::memory_order_acq_rel)) {
        settleLibraryAllocator();
        void* area = reserveMemoryArea(kAreaBytes);
        if (area != nullptr) {
            gReservePointer.store(reinterpret_cast<std::uintptr_t>(area), std::memory_order_relaxed);
            gReserveRemaining.store(kAreaBytes, std::memory_order_relaxed);
        }
        gReserveState.store(2, std::memory_order_release);
        return;
    }
    while (gReserveState.load(std::memory_order_acquire) != 2) {
    }
}

// Permanent memory from the front of the area. Nothing should run threads this early, but a
// program that never calls createHeap may, so the bump is atomic.
void* reserveAllocate(std::size_t size)
{
    if (gReserveState.load(std::memory_order_acquire) != 2)
        reserveHeapArea();
    if (size > SIZE_MAX - (kDefaultAlignment - 1))
        return nullptr;
    size = (size + kDefaultAlignment - 1) & ~(kDefaultAlignment - 1);
    std::size_t remaining = gReserveRemaining.load(std::memory_order_relaxed);
    do {
        if (remaining < size)
            return nullptr;
    } while (!gReserveRemaining.compare_exchange_weak(remaining, remaining - size, std::memory_order_relaxed));
    return reinterpret_cast<void*>(gReservePointer.fetch_add(size, std::memory_order_relaxed));
}

void* allocateRaw(std::size_t size)
{
    MemoryAllocator* heap = gHeap;
    return heap != nullptr ? heap->allocate(size) : reserveAllocate(size);
}

void releaseRaw(void* p)
{
    // Reserve-phase memory, foreign pointers and double releases are not the heap's: ignored.
    MemoryAllocator* heap = gHeap;
    if (heap != nullptr)
        heap->free(p);
}

#else

void* allocateRaw(std::size_t size) { return std::malloc(size); }

void releaseRaw(void* p) { std::free(p); }

#endif

constexpr const char* kNewZero = "MemoryAllocator:: Attempting to new zero length memory";
constexpr const char* kNewArrayZero = "MemoryAllocator:: Attempting to new [] zero length memory";
constexpr const char* kDeleteNull = "MemoryAllocator:: Attempting to delete null pointer";
constexpr const char* kDeleteArrayNull = "MemoryAllocator:: Attempting to delete [] null pointer";

std::atomic<std::uint32_t>& nullCounter(const char* nullText)
{
    return nullText == kDeleteArrayNull ? gNullArrayDeletes : gNullDeletes;
}

}  // namespace

void reportNullDeletes()
{
    for (const char* text : {kDeleteNull, kDeleteArrayNull}) {
        const std::uint32_t times = nullCounter(text).exchange(0, std::memory_order_relaxed);
        if (times > 1)
            gFoundationLog << text << " (" << times << " times)" << '\n';
    }
}

void createHeap()
{
#if TARVO_BLOCK_HEAP
    if (gHeap != nullptr)
        return;
    // The heap object itself is the last thing the reserve phase hands out.
    void* memory = ::operator new(sizeof(MemoryAllocator));
    if (memory == nullptr) {
        gFoundationLog << "Error: Unable to allocate memory for Heap MemoryAllocator" << '\n';
        return;
    }
    std::size_t remaining = gReserveRemaining.exchange(0, std::memory_order_relaxed);
    void* start = reinterpret_cast<void*>(gReservePointer.load(std::memory_order_relaxed));
    gHeap = new (memory) MemoryAllocator(start, static_cast<std::uint32_t>(remaining), false);
    // Long free runs keep their pages only while they hold little in all.
    gHeap->setPageRelease(releaseMemoryPages, kResidentFreeBudget);
#endif
}

namespace {

void* orThrow(void* p, std::size_t size)
{
    if (p == nullptr && size > 0 && platform::stdAllocationThrows())
        throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return orThrow(allocateChecked(size, kNewZero), size); }

void* operator new[](std::size_t size) { return orThrow(allocateChecked(size, kNewArrayZero), size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateChecked(size, kNewZero); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateChecked(size, kNewArrayZero); }

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return orThrow(allocateAligned(size, alignment, kNewZero), size);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return orThrow(allocateAligned(size, alignment, kNewArrayZero), size);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment, kNewZero);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, alignment, kNewArrayZero);
}

void operator delete(void* p) noexcept { releaseChecked(p, kDeleteNull); }

void operator delete[](void* p) noexcept { releaseChecked(p, kDeleteArrayNull); }

void operator delete(void* p, const std::nothrow_t&) noexcept { releaseChecked(p, kDeleteNull); }

void operator delete[](void* p, const std::nothrow_t&) noexcept { releaseChecked(p, kDeleteArrayNull); }

void operator delete(void* p, std::size_t) noexcept { releaseChecked(p, kDeleteNull); }

void operator delete[](void* p, std::size_t) noexcept { releaseChecked(p, kDeleteArrayNull); }

void operator delete(void* p, std::align_val_t alignment) noexcept { releaseAligned(p, alignment, kDeleteNull); }

void operator delete[](void* p, std::align_val_t alignment) noexcept { releaseAligned(p, alignment, kDeleteArrayNull); }

void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept
{
    releaseAligned(p, alignment, kDeleteNull);
}

void operator delete[](void* p, std::size_t, std::align_val_t alignment) noexcept
{
    releaseAligned(p, alignment, kDeleteArrayNull);
}

void operator delete(void* p, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    releaseAligned(p, alignment, kDeleteNull);
}

void operator delete[](void* p, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    releaseAligned(p, alignment, kDeleteArrayNull);
}
