#pragma once
// Reservation of a fixed, never-moving memory area for the block heap. Pages are committed by the
// system only when first touched, so a large reservation costs nothing until it is used; they come
// in large pages where the system allows it.

#include <cstddef>

// Returns the start of an area of `bytes` bytes (page-aligned, zero-filled), or null when the
// system refuses. The area is never given back. Allocates nothing and logs nothing.
void* reserveMemoryArea(std::size_t bytes);
