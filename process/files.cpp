// Whole files, or their first bytes, read through one descriptor that is checked
// before a byte is read: a folder has no bytes, and a FIFO would wait for ever.
#include "process/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

[[noreturn]] void cannotRead(const std::filesystem::path& path, int error) {
    throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(error));
}

// Up to `maxBytes` bytes, and whether the file holds more.
std::string readUpTo(const std::filesystem::path& path, std::size_t maxBytes, bool& more) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) cannotRead(path, errno);
    struct stat status {};
    if (fstat(file, &status) != 0 || S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode)    ? EISDIR
                          : S_ISFIFO(status.st_mode) ? ESPIPE
                                                     : errno;
        close(file);
        cannotRead(path, error);
    }
    std::string bytes;
    char buffer[65536];
    more = false;
    for (;;) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(file);
            cannotRead(path, error);
        }
        if (got == 0) break;
        const std::size_t room = maxBytes - bytes.size();
        bytes.append(buffer, std::min(room, static_cast<std::size_t>(got)));
        if (static_cast<std::size_t>(got) > room) {
            more = true;
            break;
        }
    }
    close(file);
    return bytes;
}

}  // namespace

std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    bool more = false;
    std::string bytes = readUpTo(path, maxBytes, more);
    if (more) {
        throw std::runtime_error("cannot read " + path.string() + ": it holds more than " +
                                 std::to_string(maxBytes) + " bytes");
    }
    return bytes;
}

std::string readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes) {
    bool more = false;
    return readUpTo(path, maxBytes, more);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    if (!(out << bytes).flush()) throw std::runtime_error("cannot write " + path.string());
}

namespace {

// Read, write and search for the owner on `folder` and every folder below it, each
// before it is entered; no recursion, however deep the tree.
void restoreFolderPermissions(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    constexpr auto ownerAll = fs::perms::owner_all;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;
    fs::permissions(folder, ownerAll, fs::perm_options::add, error);
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied,
                                           error);
    for (const fs::recursive_directory_iterator end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error) && !entry->is_symlink(error)) {
            fs::permissions(entry->path(), ownerAll, fs::perm_options::add, error);
        }
        error.clear();
    }
}

}  // namespace

bool removeTree(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!error) return true;
    restoreFolderPermissions(folder);
    error.clear();
    std::filesystem::remove_all(folder, error);
    return !error;
}
