#include "platform/memory/ReserveArea.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

std::uintptr_t pageSize()
{
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uintptr_t>(size) : 4096;
}

// The whole pages inside a range: false when it holds none.
bool wholePages(const void* start, std::size_t bytes, std::uintptr_t& first, std::uintptr_t& end)
{
    const std::uintptr_t page = pageSize();
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(start);
    if (bytes == 0 || from > UINTPTR_MAX - bytes || from > UINTPTR_MAX - (page - 1))
        return false;
    first = (from + page - 1) & ~(page - 1);
    end = (from + bytes) & ~(page - 1);
    return first < end;
}

}  // namespace

void* reserveMemoryArea(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    // In small pages: the heap gives back the pages of its long free runs, which large pages would
    // take whole again (the system gathers a large page around any one page still in use).
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return area == MAP_FAILED ? nullptr : area;
}

void releaseMemoryPages(void* start, std::size_t bytes)
{
    std::uintptr_t first = 0, end = 0;
    if (wholePages(start, bytes, first, end))
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

std::size_t residentBytes(const void* start, std::size_t bytes)
{
    std::uintptr_t first = 0, end = 0;
    if (!wholePages(start, bytes, first, end))
        return 0;
    const std::uintptr_t page = pageSize();
    std::size_t resident = 0;
    // A bounded vector a pass, so that no allocation is needed.
    unsigned char flags[4096];
    for (std::uintptr_t at = first; at < end;) {
        const std::uintptr_t pages = (end - at) / page < sizeof flags ? (end - at) / page : sizeof flags;
        if (mincore(reinterpret_cast<void*>(at), pages * page, flags) != 0)
            return 0;
        for (std::uintptr_t i = 0; i < pages; ++i)
            if ((flags[i] & 1) != 0)
                resident += page;
        at += pages * page;
    }
    return resident;
}

void settleLibraryAllocator() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }
