#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define MORVITH_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define MORVITH_PLAIN_BLOCKS 1
#endif
#endif

namespace plat {

namespace {

constexpr size_t kLargeBlock = size_t(1) << 20;
constexpr size_t kHugePage = size_t(2) << 20;

size_t roundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

// The length mapped for a block: whole 2 MiB pages. Only blocks that these
// fill to within an eighth are mapped (an 800 x 600 picture is 1.83 MiB);
// the others come from the ordinary allocator, which reuses freed memory.
size_t mappedLength(size_t bytes) { return roundUp(bytes, kHugePage); }

bool isLarge(size_t bytes, bool anyWaste) {
#ifdef MORVITH_PLAIN_BLOCKS
    (void)bytes;
    (void)anyWaste;
    return false;
#else
    if (bytes < kLargeBlock || mappedLength(bytes) < bytes) return false;
    return anyWaste || mappedLength(bytes) - bytes <= bytes / 8;
#endif
}

}  // namespace

void* allocateBlock(size_t bytes, bool anyWaste) {
    if (!isLarge(bytes, anyWaste)) return ::operator new(bytes);
    const size_t length = mappedLength(bytes);
    // Map a 2 MiB page more than needed and give back what lies before and
    // after the aligned part.
    const size_t span = length + kHugePage;
    if (span < length) throw std::bad_alloc();
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + span, used = aligned + length;
    if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(block, length, MADV_HUGEPAGE);  // only advice: without it, ordinary pages
#endif
    return block;
}

void freeBlock(void* block, size_t bytes, bool anyWaste) {
    if (!block) return;
    if (!isLarge(bytes, anyWaste)) {
        ::operator delete(block);
        return;
    }
    munmap(block, mappedLength(bytes));
}

}  // namespace plat
