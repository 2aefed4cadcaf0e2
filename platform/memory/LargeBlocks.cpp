// Large blocks mapped on their own, a few kept for the next of the same size.
#include "platform/memory/LargeBlocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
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

// Freed blocks kept for the next picture of the same size: a transition or
// a scene change frees and allocates screen-sized pictures over and over,
// and a fresh block costs a page fault and the kernel clearing 2 MiB.
constexpr int kSpareSlots = 4;
// Only blocks up to this length are kept: screens and tall backgrounds
// (800 x 6000 is 18 MiB) are what comes back. A kept block counts against
// no budget, and four of a hostile game's huge pictures would hold a
// gigabyte that nothing uses.
constexpr size_t kMaxSpareLength = size_t(32) << 20;

struct Spare {
    void* block = nullptr;
    size_t length = 0;
};

struct Spares {
    std::mutex lock;
    Spare slots[kSpareSlots];
    int count = 0;
};

Spares& spares() {
    static Spares* s = new Spares;  // never destroyed: a picture may be freed after main
    return *s;
}

void* takeSpare(size_t length) {
    Spares& s = spares();
    std::lock_guard<std::mutex> guard(s.lock);
    for (int i = s.count - 1; i >= 0; --i) {  // the most recently freed first: still in the caches
        if (s.slots[i].length != length) continue;
        void* block = s.slots[i].block;
        for (int j = i; j + 1 < s.count; ++j) s.slots[j] = s.slots[j + 1];
        --s.count;
        return block;
    }
    return nullptr;
}

bool keepSpare(void* block, size_t length) {
    Spares& s = spares();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.count == kSpareSlots) return false;
    s.slots[s.count++] = Spare{block, length};
    return true;
}

}  // namespace

void* allocateBlock(size_t bytes, bool anyWaste) {
    if (!isLarge(bytes, anyWaste)) return ::operator new(bytes);
    const size_t length = mappedLength(bytes);
    if (void* spare = takeSpare(length)) return spare;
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
    const size_t length = mappedLength(bytes);
    if (length > kMaxSpareLength || !keepSpare(block, length)) munmap(block, length);
}

void releaseSpareBlocks(int keep) {
    Spares& s = spares();
    std::lock_guard<std::mutex> guard(s.lock);
    const int release = s.count - std::clamp(keep, 0, s.count);
    for (int i = 0; i < release; ++i) munmap(s.slots[i].block, s.slots[i].length);
    for (int i = release; i < s.count; ++i) s.slots[i - release] = s.slots[i];
    s.count -= release;
}

}  // namespace plat
