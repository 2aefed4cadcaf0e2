// The count of picture memory in use, and the last refusal of each thread.
// The count is shared by every thread that makes pictures (the font loader
// draws too), so it is atomic; a refusal is told by the thread that met it.
#include "platform/pixels/PictureBudget.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<uint64_t> inUse{0};
thread_local PictureFailure lastFailure;

}  // namespace

uint64_t pictureBytesInUse() { return inUse.load(std::memory_order_relaxed); }

bool pictureFitsBudget(uint64_t bytes, uint64_t freed) {
    const uint64_t now = pictureBytesInUse();
    const uint64_t after = now > freed ? now - freed : 0;
    return bytes <= kPictureBudgetBytes && after <= kPictureBudgetBytes - bytes;
}

void countPictureBytes(int64_t delta) { inUse.fetch_add(uint64_t(delta), std::memory_order_relaxed); }

const PictureFailure& lastPictureFailure() { return lastFailure; }

void notePictureFailure(int64_t width, int64_t height, bool overBudget) {
    lastFailure = PictureFailure{width, height, overBudget};
}

const char* overBudgetReason() { return "pictures in use would pass the 256 MiB picture memory budget"; }

}  // namespace plat
