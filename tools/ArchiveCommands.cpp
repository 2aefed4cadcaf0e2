// pack, unpack and list: the archive bin/ql5_arc.dat and a folder of files.
#include "platform/files/Codepage.h"
#include "tools/Commands.h"
#include "tools/formats/ArchiveFormat.h"
#include "tools/formats/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tool {

// Moves members between the archive and a folder of files. Packing gathers, sorts and checks the
// files before it writes the archive, while listing and unpacking both start with readChecked and
// stop if the archive does not parse. Names are CP932 inside the archive and UTF-8 in the file
// system and in messages. The three commands return 0 on success and 1 on failure; messages go to
// stderr through report, which keeps them out of the table that list prints on stdout.
void report(const std::string& message) { std::fprintf(stderr, "morvith-tool: %s\n", message.c_str()); }

namespace {

// The archive's entries, checked; false after reporting the fault.
bool readChecked(const std::string& archive, gamefile::Bytes& file, std::vector<gamefile::Entry>& entries) {
    std::string error;
    if (!gamefile::readFile(archive, file, error)) {
        report(archive + ": " + error);
        return false;
    }
    gamefile::Problem problem;
    if (!gamefile::readArchive(file, entries, problem)) {
        report(archive + ": byte " + std::to_string(problem.offset) + ": " + problem.reason);
        return false;
    }
    return true;
}

// Warnings about what the player will not see.
void warnUnseen(const std::string& archive, const std::vector<gamefile::Entry>& entries) {
    if (entries.size() > gamefile::kMaxMembers)
        report("warning: " + archive + ": " + std::to_string(entries.size()) +
               " members; the player reads only the first 600");
    // Names are compared as raw CP932 bytes. A name held three times gives two warnings, for its
    // second and third entries.
    std::set<std::string> seen;
    for (const gamefile::Entry& e : entries) {
        if (!seen.insert(e.name).second)
            report("warning: " + archive + ": byte " + std::to_string(e.entryOffset) + ": member " +
                   plat::cp932ToUtf8(e.name) + " repeats an earlier name; the player finds only the first");
    }
}

// A folder that cannot be read counts as not empty, so unpack refuses it.
bool isEmptyFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && fs::is_empty(dir, ec) && !ec;
}

}  // namespace

int pack(const std::string& dirName, const std::string& out) {
    const fs::path dir(dirName);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        report(dirName + ": not a folder");
        return 1;
    }
    // A previous output inside the folder is not packed into the next one.
    const fs::path outPath(out);
    struct Found {
        std::string fileName;
        fs::path path;
    };
    std::vector<Found> files;
    // A read error ends the loop with ec set, and the check below then rejects the partial list.
    // The tests inside use their own fileEc, so a problem with one file does not end the scan.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // Subfolders are skipped without a message; a link to a regular file passes, because the
        // test follows links.
        if (!it->is_regular_file(fileEc)) continue;
        // Compares the files themselves, not the spelling of their paths, so "./a.dat" and "a.dat"
        // match. An output that does not exist yet matches nothing.
        if (fs::equivalent(it->path(), outPath, fileEc)) continue;
        files.push_back({it->path().filename().string(), it->path()});
    }
    if (ec) {
        report(dirName + ": " + ec.message());
        return 1;
    }
    // Directory order is arbitrary, so sorting makes the member order repeatable. Bytes compare as
    // unsigned: a name starting with 0xE3 comes after one starting with "z", even where char is
    // signed.
    std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
        return std::lexicographical_compare(a.fileName.begin(), a.fileName.end(), b.fileName.begin(), b.fileName.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    if (files.size() > gamefile::kMaxMembers) {
        report(dirName + ": " + std::to_string(files.size()) + " files; the player reads at most 600 members");
        return 1;
    }

    std::vector<gamefile::Member> members;
    for (const Found& f : files) {
        const std::string where = f.path.string();
        gamefile::Member m;
        size_t bad = 0;
        if (!plat::utf8ToCp932(f.fileName, m.name, &bad)) {
            report(where + ": byte " + std::to_string(bad) + " of the file name is not UTF-8 that CP932 can hold");
            return 1;
        }
        // Without this round trip, unpacking the archive would give the file a different name from
        // the one packed.
        if (plat::cp932ToUtf8(m.name) != f.fileName) {
            report(where + ": the file name has a character whose CP932 code reads back as another character");
            return 1;
        }
        const std::string problem = gamefile::memberNameProblem(m.name);
        if (!problem.empty()) {
            report(where + ": " + problem);
            return 1;
        }
        std::string error;
        if (!gamefile::readFile(f.path, m.data, error)) {
            report(where + ": " + error);
            return 1;
        }
        members.push_back(std::move(m));
    }

    gamefile::Bytes archive;
    try {
        archive = gamefile::writeArchive(members);
    } catch (const std::length_error& e) {
        report(dirName + ": " + e.what());
        return 1;
    }
    std::string error;
    // Nothing is written to the output before this point, so a failure above leaves an earlier
    // archive as it was.
    if (!gamefile::writeFileAtomically(out, archive, error)) {
        report(error);
        return 1;
    }
    return 0;
}

int list(const std::string& archive) {
    gamefile::Bytes file;
    std::vector<gamefile::Entry> entries;
    if (!readChecked(archive, file, entries)) return 1;
    warnUnseen(archive, entries);
    for (const gamefile::Entry& e : entries)
        std::printf("%s\t%u\t%u\n", plat::cp932ToUtf8(e.name).c_str(), e.size, e.offset);
    // Buffered output may fail only when flushed, for example on a full disk, so the flush decides
    // the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int unpack(const std::string& archive, const std::string& dirName) {
    gamefile::Bytes file;
    std::vector<gamefile::Entry> entries;
    if (!readChecked(archive, file, entries)) return 1;

    // Holds the converted names, because two different CP932 codes can become the same UTF-8
    // character and so the same file.
    std::set<std::string> names;
    for (const gamefile::Entry& e : entries) {
        const std::string at = archive + ": byte " + std::to_string(e.entryOffset) + ": member ";
        const std::string name = plat::cp932ToUtf8(e.name);
        // Such a name would lead the target path out of the new folder or make it name a folder.
        if (name.find('/') != std::string::npos || name == "." || name == "..") {
            report(at + name + " cannot be a file name");
            return 1;
        }
        if (!names.insert(name).second) {
            report(at + name + " repeats an earlier name; a folder cannot hold both");
            return 1;
        }
    }
    // Repeated names were refused above, so only the warning about the member count can appear
    // here. The members beyond that count are still unpacked.
    if (entries.size() > gamefile::kMaxMembers) warnUnseen(archive, entries);

    const fs::path dir(dirName);
    std::error_code ec;
    // Looks at a link itself, not its target, so a dangling link counts as existing and is
    // refused.
    const bool exists = fs::exists(fs::symlink_status(dir, ec));
    if (exists && !isEmptyFolder(dir)) {
        report(dirName + ": already exists and is not an empty folder");
        return 1;
    }
    // Everything goes into a fresh folder beside DIR, which becomes DIR at the
    // end, so a failure leaves nothing half written.
    const fs::path parent = dir.has_parent_path() ? dir.parent_path() : fs::path(".");
    // For "data/out" this gives "data/.out.tmp-XXXXXX"; mkdtemp overwrites the X's in this string.
    // Sharing the parent folder lets the final rename work without copying.
    std::string temp = (parent / ("." + dir.filename().string() + ".tmp-XXXXXX")).string();
    if (!::mkdtemp(temp.data())) {
        report("cannot create a folder in " + parent.string() + ": " + std::strerror(errno));
        return 1;
    }
    // A member whose name the file system cannot hold is named before anything
    // is written: otherwise the failure would name the temporary folder.
    errno = 0;
    const long nameMax = ::pathconf(temp.c_str(), _PC_NAME_MAX);
    // A result of -1 means no fixed limit or a failed query, and the length check is then skipped.
    if (nameMax > 0) {
        // Each file is first written under a temporary name this much longer.
        const size_t extra = gamefile::kTemporaryNameExtra;
        for (const gamefile::Entry& e : entries) {
            // The length that counts is in UTF-8, where a kana takes three bytes instead of the
            // two it has in CP932.
            const std::string name = plat::cp932ToUtf8(e.name);
            if (name.size() + extra <= static_cast<size_t>(nameMax)) continue;
            fs::remove_all(temp, ec);
            report(archive + ": byte " + std::to_string(e.entryOffset) + ": member " + name + " has a name of " +
                   std::to_string(name.size()) + " bytes in UTF-8; the file system of " + parent.string() +
                   " holds names of at most " + std::to_string(nameMax) + " bytes, and unpacking needs " +
                   std::to_string(extra) + " of them for a temporary name, so the limit is " +
                   std::to_string(nameMax - static_cast<long>(extra)) + " bytes");
            return 1;
        }
    }
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkdtemp makes the folder private to its owner. This gives it the usual rights of a new
    // folder: a mask of 022 yields 0755.
    bool ok = ::chmod(temp.c_str(), 0777 & ~mask) == 0;
    std::string error = ok ? "" : std::string(std::strerror(errno));
    // Stops at the first failure, so error still describes that member when it is reported below.
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const fs::path target = fs::path(temp) / plat::cp932ToUtf8(entries[i].name);
        ok = gamefile::writeFileAtomically(target, gamefile::memberData(file, entries[i]), error);
    }
    // rename can replace an empty folder but not a filled one, so files that appeared in the
    // target meanwhile make it fail rather than be lost.
    if (ok && ::rename(temp.c_str(), dir.c_str()) != 0) {
        ok = false;
        error = "cannot make " + dirName + ": " + std::strerror(errno);
    }
    if (!ok) {
        fs::remove_all(temp, ec);
        report(error);
        return 1;
    }
    return 0;
}

}  // namespace tool
