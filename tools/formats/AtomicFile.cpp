/*
 * Writes a buffer to disk as one replacement and reads whole files into memory. The write path
 * fills and closes a temporary file before renaming it over the target, so until the rename the
 * old content stays in place. Each step runs only if the earlier ones succeeded, and the errno of
 * the first failure is kept for the message while closing and removal go on.
 */
#include "tools/formats/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gamefile {

namespace {

// The mask can only be read by setting it, so it is put back at once. It belongs to the whole
// process and is 0 between the calls, so no other thread should create files meanwhile. A mask of
// 022 gives the new file 0644.
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// write may take fewer bytes than asked or be interrupted by a signal, so it goes on from where it
// stopped.
bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // The temporary file shares the target's folder because rename cannot move a file between file
    // systems. A bare "out.dat" has no parent and uses ".".
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // Replaces the X's inside temp itself, so rename and unlink below use the name actually
    // created.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the permissions of a plain new file.
    bool ok = ::fchmod(fd, 0666 & ~currentUmask()) == 0 && writeAll(fd, bytes.data(), bytes.size());
    // Saved now, because close and unlink may overwrite errno.
    int saved = errno;
    // Some write errors show up only on close; one counts here only if nothing failed before it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "cannot write " + path.string() + ": " + std::strerror(saved);
    }
    return ok;
}

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. After an
    // error, bytes keeps the part already read.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace gamefile
