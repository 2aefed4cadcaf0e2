// The memory budget of pictures: a total that the pixels of all pictures in
// use may not pass. A game for an 800 x 600 window needs a few dozen
// megabytes of them; one line of a broken or hostile script could otherwise
// ask for gigabytes (a button whose save area is 8192 x 8192 pixels is
// 256 MiB). A picture or an area that would pass the budget is refused: it
// stays empty, as a picture that cannot be decoded does, and the program
// goes on.
#pragma once

#include "platform/memory/Buffers.h"

#include <cstddef>
#include <cstdint>

namespace plat {

// 256 MiB, 140 screens of 800 x 600 pixels. The most a real game keeps at
// once is far below: the back buffer and the window's copy, a background or
// a tall scroll picture (800 x 6000 is 18 MiB), the transition's picture,
// five sequence slots and the small pictures of the 70 region rows.
constexpr uint64_t kPictureBudgetBytes = uint64_t(256) << 20;

// The bytes of pixel storage that pictures hold now.
uint64_t pictureBytesInUse();
// Whether storage of `bytes` may be made while `freed` bytes of storage (the
// picture's own, which the new storage replaces) are given back.
bool pictureFitsBudget(uint64_t bytes, uint64_t freed);

// What the last picture load or resize of this thread that failed knew of
// the picture: the size its header gave or the size asked for (0 x 0 when
// there was none), and whether it was refused for the budget rather than
// for a fault of its file. The engine tells the player from it.
struct PictureFailure {
    int64_t width = 0, height = 0;
    bool overBudget = false;
};
const PictureFailure& lastPictureFailure();
void notePictureFailure(int64_t width, int64_t height, bool overBudget);

// The words of a refusal for the budget, for messages.
const char* overBudgetReason();

// The allocator of pixel storage: UnfilledAllocator, counting what it holds.
void countPictureBytes(int64_t delta);
template <class T>
struct PictureAllocator : UnfilledAllocator<T> {
    template <class U>
    struct rebind {
        using other = PictureAllocator<U>;
    };
    PictureAllocator() = default;
    template <class U>
    PictureAllocator(const PictureAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        T* p = UnfilledAllocator<T>::allocate(n);
        countPictureBytes(int64_t(n * sizeof(T)));
        return p;
    }
    void deallocate(T* p, size_t n) noexcept {
        UnfilledAllocator<T>::deallocate(p, n);
        countPictureBytes(-int64_t(n * sizeof(T)));
    }
};

}  // namespace plat
