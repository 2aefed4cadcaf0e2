// Memory and file streams with a single read position, as the engine uses them.
#pragma once

#include "platform/memory/Buffers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class MemoryStream {
public:
    void clear() { data_.clear(); pos_ = 0; }
    // Clears and gives the storage back (a large one to the blocks kept for
    // reuse, see LargeBlocks.h).
    void release() {
        ByteBuffer().swap(data_);
        pos_ = 0;
    }
    size_t size() const { return data_.size(); }
    size_t position() const { return pos_; }
    void seek(size_t pos) { pos_ = pos > data_.size() ? data_.size() : pos; }
    // Reads up to n bytes from the position; returns how many were read.
    size_t read(void* dst, size_t n);
    // Writes at the position, growing the stream as needed.
    void write(const void* src, size_t n);
    const ByteBuffer& bytes() const { return data_; }
    ByteBuffer& bytes() { return data_; }

private:
    ByteBuffer data_;
    size_t pos_ = 0;
};

// A read-only file, opened by its engine path (see Files.h).
class FileStream {
public:
    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    bool open(const std::string& enginePath);
    bool isOpen() const { return fd_ >= 0; }
    void close();
    uint64_t size() const;
    uint64_t position() const { return pos_; }
    void seek(uint64_t pos) { pos_ = pos; }
    // Reads up to n bytes from the position; returns how many were read
    // (fewer at the end of the file, 0 past it or on error).
    size_t read(void* dst, size_t n);

private:
    int fd_ = -1;
    uint64_t pos_ = 0;
};

}  // namespace plat
