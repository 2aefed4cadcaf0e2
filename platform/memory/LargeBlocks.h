// Memory for pictures and other blocks of a megabyte or more.
//
// Every fresh 4 KiB page costs a page fault when it is first written, and a
// full-screen picture has 469 of them: in a virtual machine that is several
// milliseconds, more than decoding the picture. Large blocks are therefore
// mapped on their own, aligned and sized for the kernel's 2 MiB pages where
// that wastes little, so that one fault fills a whole screen's worth.
// A few freed large blocks are kept for the next of the same size, until
// releaseSpareBlocks. Smaller blocks, and every block in a sanitizer build
// (whose checks only see the ordinary allocator), come from operator new.
#pragma once

#include <cstddef>

namespace plat {

// `anyWaste`: large blocks get 2 MiB pages however much of the last one is
// left over (a work buffer that is reused, where the faults matter more
// than the memory). Give free the same bytes and anyWaste.
void* allocateBlock(size_t bytes, bool anyWaste = false);  // throws std::bad_alloc
void freeBlock(void* block, size_t bytes, bool anyWaste = false);

// Gives the kept blocks back to the system but the `keep` most recently
// freed: when the program settles to wait, so that they do not count while
// nothing is drawn.
void releaseSpareBlocks(int keep = 0);

}  // namespace plat
