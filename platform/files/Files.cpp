// Engine paths on this filesystem: a backslash read as '/', each part matched without case.
#include "platform/files/Files.h"

#include "platform/files/Codepage.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// ASCII case folding. For CP932 names the trail byte of a double-byte
// character is never folded: 0x83 0x41 (ア) must not match 0x83 0x61 (ャ).
std::string foldName(const std::string& name, bool cp932Name) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (cp932Name && isDBCSLeadByte(c)) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool hasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The name under which `component` exists in folder `dir` ("" = current
// folder), or "" when there is none. The exact spelling wins; a name with
// Japanese characters is also looked for in UTF-8, the way a game folder
// copied to Linux stores it; then the first case-insensitive match in byte
// order of names.
std::string findInFolder(const std::string& dir, const std::string& component) {
    auto joined = [&](const std::string& name) { return joinPath(dir, name); };
    if (entryExists(joined(component))) return component;
    std::string utf8;
    if (hasHighBytes(component)) {
        utf8 = cp932ToUtf8(component);
        if (utf8 != component && entryExists(joined(utf8))) return utf8;
    }

    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    const std::string wantCp932 = foldName(component, true);
    const std::string wantUtf8 = utf8.empty() ? std::string() : foldName(utf8, false);
    std::string best;
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool match = foldName(name, true) == wantCp932 || (!wantUtf8.empty() && foldName(name, false) == wantUtf8);
        if (match && (!found || name < best)) {
            best = name;
            found = true;
        }
    }
    ::closedir(d);
    return found ? best : std::string();
}

}  // namespace

std::string resolvePath(const std::string& enginePath) {
    // Split at '\' and '/'. A 0x5C inside a CP932 character is a trail byte,
    // not a separator (表 is 0x95 0x5C).
    std::vector<std::string> components;
    std::string current;
    bool endsWithSeparator = false;
    for (size_t i = 0; i < enginePath.size(); ++i) {
        char c = enginePath[i];
        endsWithSeparator = false;
        if (isDBCSLeadByte(static_cast<unsigned char>(c)) && i + 1 < enginePath.size()) {
            current += c;
            current += enginePath[++i];
        } else if (c == '\\' || c == '/') {
            if (!current.empty()) components.push_back(current);
            current.clear();
            endsWithSeparator = true;
        } else {
            current += c;
        }
    }
    if (!current.empty()) components.push_back(std::move(current));
    const bool absolute = !enginePath.empty() && (enginePath[0] == '\\' || enginePath[0] == '/');
    const bool trailingSlash = endsWithSeparator && !components.empty();

    std::string result = absolute ? "/" : "";
    bool resolving = true;
    for (const std::string& component : components) {
        std::string name = component;
        if (resolving && component != "." && component != "..") {
            std::string found = findInFolder(result, component);
            if (found.empty()) resolving = false;
            else name = std::move(found);
        }
        result = joinPath(result, name);
    }
    if (trailingSlash) result += '/';
    return result;
}

int fileAccess(const std::string& enginePath) {
    std::string path = resolvePath(enginePath);
    if (path.empty()) return ENOENT;
    if (::access(path.c_str(), F_OK) == 0) return 0;
    return errno;
}

bool isRegularFile(const std::string& enginePath) {
    const std::string path = resolvePath(enginePath);
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int openRegularFile(const std::string& hostPath) {
    // Checked before opening, so that a FIFO is never opened at all, and
    // again on the open file, which may have been swapped in between.
    // O_NONBLOCK keeps even that second case from blocking.
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    int fd;
    do {
        fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readWholeFile(const std::string& enginePath, ByteBuffer& out) {
    out.clear();
    const int fd = openRegularFile(resolvePath(enginePath));
    if (fd < 0) return false;
    bool ok = true;
    uint8_t buf[65536];
    for (;;) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (r == 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}


}  // namespace plat
