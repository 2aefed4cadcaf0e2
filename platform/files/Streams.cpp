// Reading and writing memory and file streams.
#include "platform/files/Streams.h"

#include "platform/files/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

size_t MemoryStream::read(void* dst, size_t n) {
    // The buffer can shrink through bytes() while pos_ stays, so a position past the end reads
    // nothing instead of wrapping the subtraction.
    size_t avail = pos_ < data_.size() ? data_.size() - pos_ : 0;
    if (n > avail) n = avail;
    if (n > 0) std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void MemoryStream::write(const void* src, size_t n) {
    if (n == 0) return;
    // Grows only by the excess: 4 bytes at position 8 of 10 make the size 12. Growing may move the
    // storage, so src must not point into this stream.
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, src, n);
    pos_ += n;
}

FileStream::~FileStream() { close(); }

bool FileStream::open(const std::string& enginePath) {
    // Closing first means a failed open leaves the stream closed, not on the previous file.
    close();
    // Only a regular file: a folder cannot be read, a FIFO would block and a
    // device may never end.
    const int fd = openRegularFile(resolvePath(enginePath));
    if (fd < 0) return false;
    fd_ = fd;
    pos_ = 0;
    return true;
}

void FileStream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = 0;
}

uint64_t FileStream::size() const {
    if (fd_ < 0) return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
    return static_cast<uint64_t>(st.st_size);
}

size_t FileStream::read(void* dst, size_t n) {
    if (fd_ < 0 || n == 0) return 0;
    uint8_t* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        // seek() takes any value, and one above INT64_MAX would not fit the signed off_t.
        if (pos_ > static_cast<uint64_t>(INT64_MAX)) break;
        ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos_));
        if (r < 0) {
            if (errno == EINTR) continue;
            // Bytes read before the error still count, and pos_ already stands after them.
            break;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
        pos_ += static_cast<uint64_t>(r);
    }
    return done;
}

}  // namespace plat
