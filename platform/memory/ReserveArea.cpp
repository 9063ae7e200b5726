#include "platform/memory/ReserveArea.h"

#include <malloc.h>
#include <sys/mman.h>

void* reserveMemoryArea(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    // The heap carves fresh memory from the front of the area; in large pages its first touch
    // costs one fault per 2 MiB instead of one per 4 KiB (most of the time a large token file takes to read).
    // Where the system has no large pages the advice changes nothing.
    madvise(area, bytes, MADV_HUGEPAGE);
    return area;
}

void settleLibraryAllocator() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }
