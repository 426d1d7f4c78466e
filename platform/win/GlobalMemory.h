// The Windows global heap, as far as the game uses it: fixed blocks (the handle is
// the block's address), optionally zero-filled, whose size the heap remembers.
#pragma once
#include <cstddef>

#include "platform/win/Win.h"

typedef void* HGLOBAL;
typedef size_t SIZE_T;

#define GMEM_FIXED 0x0000u
#define GMEM_ZEROINIT 0x0040u
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Null when the block cannot be had. Like the heap of a 32-bit process, no single
// block reaches 2 GiB.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null on success; the handle itself when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL block);
// The size asked for when the block was allocated; 0 for a null handle.
SIZE_T GlobalSize(HGLOBAL block);
