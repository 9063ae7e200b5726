#include "platform/memory/ReserveArea.h"

#include <sys/mman.h>

void* reserveMemoryArea(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* area = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return area == MAP_FAILED ? nullptr : area;
}
