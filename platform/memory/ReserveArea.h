#pragma once
// Reservation of a fixed, never-moving memory area for the block heap. Pages are committed by the
// system only when first touched, so a large reservation costs nothing until it is used.

#include <cstddef>

// Returns the start of an area of `bytes` bytes (page-aligned, zero-filled), or null when the
// system refuses. The area is never given back. Allocates nothing and logs nothing.
void* reserveMemoryArea(std::size_t bytes);

// Gives the whole pages inside [start, start + bytes) back to the system: they stop counting as
// resident, stay reserved at the same addresses and read as zero when next touched. Bytes of a
// page only partly inside are kept. Allocates nothing and logs nothing.
void releaseMemoryPages(void* start, std::size_t bytes);

// How many bytes of the whole pages inside [start, start + bytes) are resident; 0 when the system
// cannot tell.
std::size_t residentBytes(const void* start, std::size_t bytes);

// The libraries below the program (window system, fonts, printing, sound) allocate through the C
// library, whose allocator raises its mapping threshold to the largest block freed, so that later
// large blocks come from its arena and their pages stay with the process once freed (a long run
// kept 65 MB of arena for 2 MB in use). This fixes the threshold: a large block is mapped on its
// own and given back when freed. Allocates nothing and logs nothing; called once at start-up.
void settleLibraryAllocator();
