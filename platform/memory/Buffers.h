// Storage for pixels and file contents that is not filled when it grows: a
// decoder or a read writes every element anyway, and filling megabytes only
// to overwrite them costs as much as the work itself. Large storage comes
// from allocateBlock (see LargeBlocks.h).
#pragma once

#include "platform/memory/LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace plat {

// Elements made by resize(n) are left as they are; those given a value
// (resize(n, v), the vector(n, v) constructor) are filled as usual.
// AnyWaste: see allocateBlock.
template <class T, bool AnyWaste = false>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U, AnyWaste>;
    };
    UnfilledAllocator() = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U, AnyWaste>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(allocateBlock(n * sizeof(T), AnyWaste));
    }
    void deallocate(T* p, size_t n) noexcept { freeBlock(p, n * sizeof(T), AnyWaste); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The bytes of a file or an archive member. The engine reads every member
// into one buffer that it keeps: its large pages are worth their slack.
using ByteBuffer = std::vector<uint8_t, UnfilledAllocator<uint8_t, true>>;

}  // namespace plat
