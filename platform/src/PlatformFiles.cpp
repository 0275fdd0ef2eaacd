/*
 * Wraps Linux file, folder, trash, standard-folder and child-process calls. The public functions
 * that return int give 0 or an errno value and hand results back through reference parameters,
 * while the helpers retry interrupted calls and keep the first error when they clean up. Larger
 * operations build on smaller ones: moving falls back to copying, copying goes through the read
 * and write loops, and the per-user folders fall back to a private folder beside the temporary
 * one. Open folders are handles that the caller must give back to CloseFolder, and open files are
 * plain descriptors for CloseFile.
 */
#include "platform/PlatformFiles.h"

#include <dlfcn.h>
#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <linux/magic.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <thread>

extern char** environ;

namespace ovplatform {

namespace {

// Reads and writes are split into pieces the kernel takes whole.
constexpr size_t kMaxTransfer = size_t(1) << 30;

// Zero means success to the callers, so a failure that left errno at 0 is reported as EIO.
int Errno() { return errno != 0 ? errno : EIO; }

// Returns the descriptor, or -1 with errno still set for the caller to read. An open interrupted
// by a signal is started again.
int OpenRetrying(const char* path, int flags, unsigned mode) {
    for (;;) {
        const int fd = ::open(path, flags, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Returns the errno from before the close, so that "return CloseQuietly(fd)" reports the failure
// that led here and not one from closing.
int CloseQuietly(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return saved;
}

// The lock that a share mode asks for: 0 (none), LOCK_SH or LOCK_EX.
int LockFor(uint32_t access, FileSharing sharing) {
    switch (sharing) {
        case FileSharing::None:
            return LOCK_EX;
        case FileSharing::Read:
            // Two readers that both share for reading each get LOCK_SH and coexist. A writer asks
            // for LOCK_EX and so conflicts with either of them.
            return (access & kFileAccessWrite) ? LOCK_EX : LOCK_SH;
        case FileSharing::Write:
        case FileSharing::ReadWrite:
            return 0;
    }
    return 0;
}

// Takes the lock without waiting: a conflicting holder makes this return EWOULDBLOCK at once. An
// operation of 0 succeeds without touching a lock the descriptor already has.
int Lock(int fd, int operation) {
    if (operation == 0) return 0;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return Errno();
    }
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/" and "name" gives ".". The results "/"
// and "." are their own parents, which is what ends the loops and recursion that climb with this
// function.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// "/a/b" gives "b". A path that ends in a slash gives an empty leaf.
std::string LeafOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAbsolute(const char* text) { return text && text[0] == '/'; }

// HOME counts when it is an absolute path; otherwise the password entry of the effective user is
// asked. The result is empty when neither gives an absolute path, and callers must test for that.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        IsAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return std::string();
}

// mkdir -p; every folder made gets `mode`.
int MakeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return ENOENT;
    struct stat st;
    // This ends the recursion: the nearest existing ancestor answers here, and the missing levels
    // are then made from the top down. With "/a" present, "/a/b/c" first makes "/a/b" and then
    // "/a/b/c".
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return Errno();
    const std::string parent = ParentOf(path);
    if (parent != path) {
        const int error = MakeFolders(parent, mode);
        if (error != 0) return error;
    }
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) return 0;
    return Errno();
}

// A folder that only this user may enter: made when missing, refused when it
// is a link, belongs to someone else or lets others in.
int PrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Errno();
    struct stat st;
    // lstat looks at the name itself, so a link to a folder fails the S_ISDIR test below instead
    // of being judged by its target.
    if (::lstat(path.c_str(), &st) != 0) return Errno();
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return EPERM;
    // A folder of this user that is open to others, say with mode 0755, is narrowed to 0700 and
    // accepted. The owner test must come first, so that the mode of someone else's folder is not
    // changed.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return Errno();
    return 0;
}

// Copies from the current position of one descriptor to the current position of the other until
// end of file. It starts with copies made inside the kernel and changes once, for good, to a read
// and write loop when the kernel or file system does not support that for this pair.
int CopyBytes(int from, int to) {
    bool plain = false;
    std::vector<char> buffer;
    for (;;) {
        if (!plain) {
            // The null offsets make the kernel advance both file positions, so the plain loop can
            // take over exactly where this stopped, even after some pieces were copied.
            const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kMaxTransfer, 0);
            if (n > 0) continue;
            if (n == 0) return 0;
            if (errno == EINTR) continue;
            // These errors mean that this way of copying is unavailable here, not that the data is
            // bad. Others, such as ENOSPC, end the copy.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
                return Errno();
            plain = true;
            // The 1 MiB buffer is allocated on the change to plain copying, so a copy done by the
            // kernel needs none.
            buffer.resize(size_t(1) << 20);
        }
        size_t got = 0;
        int error = ReadFile(from, buffer.data(), buffer.size(), got);
        if (error != 0) return error;
        if (got == 0) return 0;
        size_t put = 0;
        // WriteFile either writes the whole piece or returns an error, so the count in put needs
        // no check.
        error = WriteFile(to, buffer.data(), got, put);
        if (error != 0) return error;
    }
}

// Copies the contents, permission bits and modification time of the open
// regular file `source` into the open file `target`.
int CopyOpenFile(int source, const struct stat& info, int target) {
    // The contents go first because writing them would set a new modification time over the one
    // copied below.
    int error = CopyBytes(source, target);
    if (error != 0) return error;
    // Unlike the mode given at creation, fchmod is not reduced by the umask. CopyFile creates its
    // targets with narrow permissions, and they become the source's here, after the bytes are in.
    if (::fchmod(target, info.st_mode & 07777) != 0) return Errno();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the target's access time as it is; the seconds field beside it is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = info.st_mtim;
    if (::futimens(target, times) != 0) return Errno();
    return 0;
}

// Keeps letters, digits, "-", "_", ".", "~" and the slash, and writes other bytes as two hex
// digits: "/a b" becomes "/a%20b". It works byte by byte, so a UTF-8 character of two bytes
// becomes two escapes. The loop variable must be unsigned, or bytes from 0x80 up would give
// negative indexes into kHex.
std::string PercentEncoded(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The top folder of the file system that holds `path` (whose device is `device`).
std::string MountTop(const std::string& path, dev_t device) {
    // Climbs while the next folder up is on the same device. If "/mnt" is on another device than
    // "/mnt/usb/x/y", the steps are "/mnt/usb/x" and "/mnt/usb", which is returned. A parent whose
    // status cannot be read also ends the climb.
    std::string top = ParentOf(path);
    for (;;) {
        if (top == "/") return top;
        const std::string up = ParentOf(top);
        struct stat st;
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) return top;
        top = up;
    }
}

int WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    return WriteFile(fd, text.data(), text.size(), done);
}

// A file that cannot be opened gives an empty string, and a read error gives what was read up to
// then; callers cannot tell these from a short file.
std::string ReadSmallFile(const std::string& path) {
    std::string text;
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return text;
    char buffer[4096];
    for (;;) {
        size_t got = 0;
        if (ReadFile(fd, buffer, sizeof buffer, got) != 0 || got == 0) break;
        text.append(buffer, got);
        if (text.size() > (size_t(1) << 20)) break;  // not a settings file
    }
    ::close(fd);
    return text;
}

// A folder of the user-dirs file (XDG_DESKTOP_DIR, ...): "$HOME/..." or an
// absolute path.
std::string FromUserDirs(const std::string& configHome, const std::string& home, const char* name) {
    // Returns the first line for `name` that gives a usable path, or an empty string. A rejected
    // line does not end the search.
    const std::string text = ReadSmallFile(configHome + "/user-dirs.dirs");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string key = std::string(name) + "=\"";
        // The match starts at the first column, so a commented or indented line is skipped.
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t close = line.rfind('"');
        // With no closing quote, rfind finds the opening one, the last character of the key. For
        // XDG_DESKTOP_DIR the key has 17 characters and that quote is at index 16, so the line is
        // skipped; a closing quote is at 17 or later.
        if (close < key.size()) continue;
        std::string value = line.substr(key.size(), close - key.size());
        if (value.compare(0, 5, "$HOME") == 0) {
            // With home "/home/u", the value "$HOME/Desktop" becomes "/home/u/Desktop".
            value = home + value.substr(5);
        }
        // A relative path is passed over, and so is one with two dots in a row anywhere, even
        // inside a name.
        if (!value.empty() && value[0] == '/' && value.find("..") == std::string::npos) return value;
    }
    return std::string();
}

void FillInfo(const struct statx& sx, FileInfo& info) {
    info.isDirectory = S_ISDIR(sx.stx_mode);
    info.isSymlink = S_ISLNK(sx.stx_mode);
    info.isRegular = S_ISREG(sx.stx_mode);
    info.mode = sx.stx_mode & 07777;
    info.owner = sx.stx_uid;
    info.size = static_cast<int64_t>(sx.stx_size);
    info.modifiedSeconds = sx.stx_mtime.tv_sec;
    info.modifiedNanoseconds = sx.stx_mtime.tv_nsec;
    // Some file systems record no creation time. The kernel then leaves STATX_BTIME out of the
    // mask, and the modification time stands in.
    info.createdSeconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
    // Major number in the high half, minor in the low: device 8:1 becomes 0x800000001. Together
    // with the inode this identifies a file, whatever path led to it.
    info.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    info.inode = sx.stx_ino;
}

int InfoAt(int dirfd, const char* name, int flags, FileInfo& info) {
    struct statx sx;
    if (::statx(dirfd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return Errno();
    FillInfo(sx, info);
    return 0;
}

}  // namespace

// Opens, checks the kind, restores blocking, locks and then truncates, in that order. The handle
// is assigned at the very end, so a failed call leaves the caller's variable as it was.
int OpenFile(const std::string& path, const FileOpenRequest& request, FileHandle& handle) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const bool read = (request.access & kFileAccessRead) != 0;
    const bool write = (request.access & kFileAccessWrite) != 0;
    flags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    // CreateAlways does not ask for O_TRUNC here: that would empty the file before the lock is
    // held.
    if (request.creation != FileCreation::OpenExisting) flags |= O_CREAT;
    if (request.writeThrough) flags |= O_DSYNC;
    const int fd = OpenRetrying(path.c_str(), flags, request.createMode);
    if (fd < 0) return Errno();
    struct stat st;
    if (::fstat(fd, &st) != 0) return CloseQuietly(fd);
    // Opening a folder for reading succeeds on Linux, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    // Opened without blocking so that a FIFO cannot hang the open; transfers block as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) return CloseQuietly(fd);
    int error = Lock(fd, LockFor(request.access, request.sharing));
    // Emptied once the lock is held, so an open refused because of another holder leaves the
    // contents intact.
    if (error == 0 && request.creation == FileCreation::CreateAlways && ::ftruncate(fd, 0) != 0) error = Errno();
    if (error != 0) {
        ::close(fd);
        return error;
    }
    handle = fd;
    return 0;
}

// Gives up the share lock while the file stays open; RelockFile can ask for it again.
int UnlockFile(FileHandle handle) {
    if (::flock(handle, LOCK_UN) != 0) return Errno();
    return 0;
}

// Does not wait, so it can fail with EWOULDBLOCK if another open took a conflicting lock. A
// sharing value that needs no lock leaves the present one in place.
int RelockFile(FileHandle handle, uint32_t access, FileSharing sharing) {
    return Lock(handle, LockFor(access, sharing));
}

int CloseFile(FileHandle handle) {
    // The descriptor is released even when close reports an error; it must
    // not be closed a second time.
    if (::close(handle) != 0 && errno != EINTR) return Errno();
    return 0;
}

// Reads until n bytes are in or the file ends, so success with done below n means end of file.
// After an error, done still counts the bytes that arrived before it.
int ReadFile(FileHandle handle, void* data, size_t n, size_t& done) {
    done = 0;
    char* p = static_cast<char*>(data);
    while (done < n) {
        const size_t piece = n - done < kMaxTransfer ? n - done : kMaxTransfer;
        const ssize_t got = ::read(handle, p + done, piece);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return 0;
}

int WriteFile(FileHandle handle, const void* data, size_t n, size_t& done) {
    done = 0;
    const char* p = static_cast<const char*>(data);
    while (done < n) {
        const size_t piece = n - done < kMaxTransfer ? n - done : kMaxTransfer;
        const ssize_t put = ::write(handle, p + done, piece);
        if (put < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        // No progress on a non-empty piece would make the loop run forever, so it becomes an
        // error.
        if (put == 0) return EIO;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// The same loop as ReadFile, but at a given offset: pread leaves the file position alone, so this
// can be mixed with ReadFile and SeekFile on one handle.
int ReadFileAt(FileHandle handle, int64_t offset, void* data, size_t n, size_t& done) {
    done = 0;
    if (offset < 0) return EINVAL;
    char* p = static_cast<char*>(data);
    while (done < n) {
        const size_t piece = n - done < kMaxTransfer ? n - done : kMaxTransfer;
        // Both the buffer and the offset move on by done, so a short read continues at the next
        // byte.
        const ssize_t got = ::pread(handle, p + done, piece, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return 0;
}

// Writes at the offset without moving the file position. A failure can come after part of the data
// is written; done tells how much.
int WriteFileAt(FileHandle handle, int64_t offset, const void* data, size_t n, size_t& done) {
    done = 0;
    if (offset < 0) return EINVAL;
    const char* p = static_cast<const char*>(data);
    while (done < n) {
        const size_t piece = n - done < kMaxTransfer ? n - done : kMaxTransfer;
        const ssize_t put = ::pwrite(handle, p + done, piece, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            return Errno();
        }
        if (put == 0) return EIO;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// Reports the new position from the start of the file, whichever origin was used. Going past the
// end is allowed and does not by itself make the file longer.
int SeekFile(FileHandle handle, int64_t offset, SeekOrigin origin, int64_t& position) {
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (result == static_cast<off_t>(-1)) return Errno();
    position = static_cast<int64_t>(result);
    return 0;
}

// Also lengthens: a size beyond the present end adds bytes that read as zero.
int TruncateFile(FileHandle handle, int64_t size) {
    if (size < 0) return EINVAL;
    while (::ftruncate(handle, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return Errno();
    }
    return 0;
}

int GetFileSize(FileHandle handle, int64_t& size) {
    struct stat st;
    if (::fstat(handle, &st) != 0) return Errno();
    size = static_cast<int64_t>(st.st_size);
    return 0;
}


int GetFileInfo(const std::string& path, bool follow, FileInfo& info) {
    // An empty path is no file (statx would otherwise want AT_EMPTY_PATH).
    if (path.empty()) return ENOENT;
    return InfoAt(AT_FDCWD, path.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, info);
}

int ReadSymlink(const std::string& path, std::string& target) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return Errno();
        // readlink cuts a long target silently and adds no terminator, so a full buffer may hold
        // half a path. A target of exactly 256 bytes therefore takes a second round with 512, and
        // growth stops at 1 MiB.
        if (static_cast<size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<size_t>(n));
            return 0;
        }
        if (buffer.size() >= (size_t(1) << 20)) return ENAMETOOLONG;
        buffer.resize(buffer.size() * 2);
    }
}

int MakeSymlink(const std::string& target, const std::string& linkPath) {
    if (::symlink(target.c_str(), linkPath.c_str()) != 0) return Errno();
    return 0;
}

int MakeFolder(const std::string& path, unsigned mode) {
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) return Errno();
    return 0;
}

// O_EXCL makes the existence test and the creation one step: if the name is taken, even by a
// dangling link, the result is EEXIST and nothing is changed.
int CreateNewFile(const std::string& path, unsigned mode) {
    const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) return Errno();
    ::close(fd);
    return 0;
}

int RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Errno();
    return 0;
}

// Removes an empty folder; one with contents is refused by the system.
int RemoveFolder(const std::string& path) {
    if (::rmdir(path.c_str()) != 0) return Errno();
    return 0;
}

int SetPermissions(const std::string& path, uint32_t mode) {
    if (::chmod(path.c_str(), static_cast<mode_t>(mode & 07777)) != 0) return Errno();
    return 0;
}

// Sets the modification time and leaves the access time alone. A link is followed, so its target
// gets the new time.
int SetModificationTime(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return Errno();
    return 0;
}

// Tries a rename first, which moves files and folders alike within one file system. Across file
// systems a regular file is copied and its source removed; other kinds give EXDEV and stay where
// they are.
int MoveItem(const std::string& from, const std::string& to, bool replace) {
    int result;
    if (replace) {
        result = ::rename(from.c_str(), to.c_str());
    } else {
        // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step as the move.
        result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the atomic form.
            struct stat st;
            if (::lstat(to.c_str(), &st) == 0) return EEXIST;
            result = ::rename(from.c_str(), to.c_str());
        }
    }
    if (result == 0) return 0;
    if (errno != EXDEV) return Errno();
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return Errno();
    // lstat is used above so that a link counts as a link here and is not replaced by a copy of
    // its target.
    if (!S_ISREG(st.st_mode)) return EXDEV;
    int error = CopyFile(from, to, replace);
    if (error != 0) return error;
    if (::unlink(from.c_str()) != 0) {
        // Keep one file, not two.
        error = Errno();
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

namespace {

// The regular file `path` open for reading, with its status; -1 with
// `error` set when it cannot be opened or is something else.
int OpenRegularFile(const std::string& path, struct stat& info, int& error) {
    // Without O_NONBLOCK, opening a FIFO with no writer would wait here before the kind check
    // below could refuse it.
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) {
        error = Errno();
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        error = CloseQuietly(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

// With replace, the copy is made under a temporary name and renamed over the target, so that name
// shows either the old file or the complete new one. Without it, the target must not exist yet.
int CopyFile(const std::string& from, const std::string& to, bool replace) {
    struct stat info;
    int error = 0;
    const int source = OpenRegularFile(from, info, error);
    if (source < 0) return error;
    if (!replace) {
        // Nothing to protect: write the new file in place and remove it again on failure.
        const int target = OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (target < 0) return CloseQuietly(source);
        error = CopyOpenFile(source, info, target);
        // Some file systems report a failed write only at close, so its result counts, unless an
        // earlier error is already held.
        if (::close(target) != 0 && error == 0) error = Errno();
        // O_EXCL above proves that this call made the file, so removing it cannot lose someone
        // else's.
        if (error != 0) ::unlink(to.c_str());
        ::close(source);
        return error;
    }
    // The temporary file must be in the target's folder, since a rename cannot cross file systems.
    // For "/d/a.txt" the pattern is "/d/.a.txt.XXXXXX", and mkostemp fills in the last six
    // characters in place.
    std::string temporary = ParentOf(to) + "/." + LeafOf(to) + ".XXXXXX";
    const int target = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (target < 0) return CloseQuietly(source);
    error = CopyOpenFile(source, info, target);
    // The bytes must be on disk before the rename gives them the target's name.
    if (error == 0 && ::fsync(target) != 0) error = Errno();
    if (::close(target) != 0 && error == 0) error = Errno();
    ::close(source);
    if (error == 0 && ::rename(temporary.c_str(), to.c_str()) != 0) error = Errno();
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

// Puts a finished file in the place of another. Across file systems MoveItem copies instead of
// renaming, and CopyFile then does its own sync.
int ReplaceWithFile(const std::string& from, const std::string& to) {
    struct stat info;
    int error = 0;
    const int source = OpenRegularFile(from, info, error);
    if (source < 0) return error;
    // A rename that reached the disk before the bytes would leave an empty
    // file in place of the old one after a crash.
    if (::fsync(source) != 0) return CloseQuietly(source);
    ::close(source);
    return MoveItem(from, to, true);
}

// What a FolderHandle points to. It owns the directory stream, which in turn owns the descriptor;
// CloseFolder frees both.
struct FolderStream {
    DIR* dir;
};

namespace {

// Takes over fd: on failure it is closed here, and on success it belongs to the stream. Callers
// must not close it in either case.
int WrapFolder(int fd, FolderHandle& folder) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) return CloseQuietly(fd);
    FolderStream* stream = new (std::nothrow) FolderStream{dir};
    if (!stream) {
        ::closedir(dir);
        return ENOMEM;
    }
    folder = stream;
    return 0;
}

int OpenFolderFlags(bool followLink) {
    // With O_NOFOLLOW, a link as the last part of the path makes the open fail; links earlier in
    // the path are still followed.
    return O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
}

int OpenAtRetrying(int parent, const char* name, int flags) {
    for (;;) {
        const int fd = ::openat(parent, name, flags);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

}  // namespace

int OpenFolder(const std::string& path, bool followLink, FolderHandle& folder) {
    if (path.empty()) return ENOENT;
    const int fd = OpenAtRetrying(AT_FDCWD, path.c_str(), OpenFolderFlags(followLink));
    if (fd < 0) return Errno();
    return WrapFolder(fd, folder);
}

int OpenFolderAt(FolderHandle parent, const std::string& name, bool followLink, FolderHandle& folder) {
    // The name must be a single component. A slash would let the lookup go through other folders,
    // or leave the parent altogether with an absolute path.
    if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
    // Looked up from the parent's descriptor, so it still finds the right folder when the parent
    // has been renamed since it was opened.
    const int fd = OpenAtRetrying(::dirfd(parent->dir), name.c_str(), OpenFolderFlags(followLink));
    if (fd < 0) return Errno();
    return WrapFolder(fd, folder);
}

// Gives one entry per call, in the order the file system chooses. At the end it returns 0 with
// found false; an error also leaves found false but returns its code.
int ReadFolder(FolderHandle folder, FolderEntry& entry, bool& found) {
    found = false;
    for (;;) {
        // readdir returns null both at the end and on failure. Only errno tells them apart, so it
        // must be cleared before the call.
        errno = 0;
        const struct dirent* item = ::readdir(folder->dir);
        if (!item) return errno;
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0) continue;
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the kind to a separate look.
            struct stat st;
            if (::fstatat(::dirfd(folder->dir), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;  // gone meanwhile
                return Errno();
            }
            // Sockets, devices and FIFOs fall in with files, as they do in the mapping to
            // EntryKind below.
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        entry.name = item->d_name;
        entry.kind = type == DT_DIR ? EntryKind::Folder : type == DT_LNK ? EntryKind::Link : EntryKind::File;
        found = true;
        return 0;
    }
}

void CloseFolder(FolderHandle folder) {
    if (!folder) return;
    ::closedir(folder->dir);
    delete folder;
}

int GetFolderInfo(FolderHandle folder, FileInfo& info) {
    // An empty name with AT_EMPTY_PATH asks about the open folder itself, whatever its path leads
    // to by now.
    return InfoAt(::dirfd(folder->dir), "", AT_EMPTY_PATH, info);
}

int GetEntryInfo(FolderHandle folder, const std::string& name, bool follow, FileInfo& info) {
    if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
    return InfoAt(::dirfd(folder->dir), name.c_str(), follow ? 0 : AT_SYMLINK_NOFOLLOW, info);
}

int RemoveEntry(FolderHandle folder, const std::string& name, bool folderEntry) {
    if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
    // The flag must match the entry: without AT_REMOVEDIR a folder is refused, and with it a file
    // is.
    if (::unlinkat(::dirfd(folder->dir), name.c_str(), folderEntry ? AT_REMOVEDIR : 0) != 0) return Errno();
    return 0;
}

int SetFolderPermissions(FolderHandle folder, uint32_t mode) {
    if (::fchmod(::dirfd(folder->dir), static_cast<mode_t>(mode & 07777)) != 0) return Errno();
    return 0;
}

// Moves an item into the trash layout of the freedesktop specification: the item goes to "files"
// and a record of its old path and deletion time to "info". The trash must be on the item's own
// file system, because the move is a plain rename. The item itself is not followed if it is a
// link.
int MoveToTrash(const std::string& path) {
    if (path.empty() || path[0] != '/') return EINVAL;
    struct stat item;
    if (::lstat(path.c_str(), &item) != 0) return Errno();

    std::string trash;
    std::string recordedPath = path;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string home = HomeFolder();
    std::string userData = IsAbsolute(dataHome) ? std::string(dataHome) : home.empty() ? std::string() : home + "/.local/share";
    struct stat userDataInfo;
    if (!userData.empty() && MakeFolders(userData, 0700) == 0 && ::stat(userData.c_str(), &userDataInfo) == 0 &&
        userDataInfo.st_dev == item.st_dev) {
        trash = userData + "/Trash";
        const int error = PrivateFolder(trash);
        if (error != 0) return error;
    } else {
        // Another file system: its own trash at its top, paths recorded relative to the top.
        const std::string top = MountTop(path, item.st_dev);
        trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::geteuid());
        const int error = PrivateFolder(trash);
        if (error != 0) return error;
        // With top "/mnt/usb" and path "/mnt/usb/a/b", the cut is at 8 + 1, leaving "a/b". For "/"
        // there is just the leading slash to drop.
        recordedPath = top == "/" ? path.substr(1) : path.substr(top.size() + 1);
    }
    const std::string files = trash + "/files";
    const std::string infos = trash + "/info";
    int error = PrivateFolder(files);
    if (error == 0) error = PrivateFolder(infos);
    if (error != 0) return error;

    const std::string leaf = LeafOf(path);
    for (int attempt = 1; attempt <= 10000; ++attempt) {
        // A taken name gets a number: "a.txt", then "a.txt.2", "a.txt.3" and so on.
        const std::string name = attempt == 1 ? leaf : leaf + "." + std::to_string(attempt);
        const std::string infoPath = infos + "/" + name + ".trashinfo";
        // Creating the record with O_EXCL reserves the name, so two processes trashing items of
        // the same name end up with different ones.
        const int fd = OpenRetrying(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Errno();
        }
        const std::string target = files + "/" + name;
        struct stat existing;
        if (::lstat(target.c_str(), &existing) == 0) {
            // A stray item without its record: keep it, take another name.
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const time_t now = ::time(nullptr);
        struct tm local;
        char date[32] = "1970-01-01T00:00:00";
        if (::localtime_r(&now, &local)) std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
        error = WriteAll(fd, "[Trash Info]\nPath=" + PercentEncoded(recordedPath) + "\nDeletionDate=" + date + "\n");
        if (::close(fd) != 0 && error == 0) error = Errno();
        // The record is complete before the item moves, so an item in the trash has its origin
        // noted. If writing or moving fails, the record is removed and the item stays where it
        // was.
        if (error == 0 && ::rename(path.c_str(), target.c_str()) != 0) error = Errno();
        if (error != 0) ::unlink(infoPath.c_str());
        return error;
    }
    return EEXIST;
}

bool HasAccess(const std::string& path, int rights) {
    // AT_EACCESS tests the effective user, as a real open would; without it the real user would be
    // tested.
    return ::faccessat(AT_FDCWD, path.c_str(), rights, AT_EACCESS) == 0;
}

// A path that does not exist yet is judged by its nearest existing ancestor: for a missing
// "/mnt/x/new", "/mnt/x" is asked next. File systems not listed count as Fixed.
VolumeKind GetVolumeKind(const std::string& path) {
    std::string probe = path;
    for (;;) {
        struct statfs fs;
        if (::statfs(probe.c_str(), &fs) == 0) {
            switch (static_cast<unsigned long>(fs.f_type)) {
                case NFS_SUPER_MAGIC:
                case SMB_SUPER_MAGIC:
                case 0xFF534D42UL:  // CIFS
                case 0xFE534D42UL:  // SMB2
                case CODA_SUPER_MAGIC:
                case AFS_SUPER_MAGIC:
                case V9FS_MAGIC:
                case 0x00C36400UL:  // Ceph
                    return VolumeKind::Network;
                case ISOFS_SUPER_MAGIC:
                case UDF_SUPER_MAGIC:
                    return VolumeKind::OpticalDisc;
                case TMPFS_MAGIC:
                case RAMFS_MAGIC:
                    return VolumeKind::RamDisk;
                default:
                    return VolumeKind::Fixed;
            }
        }
        // Climbing goes on for missing parts of an absolute path. A relative path, the root or
        // another error, such as a denied search, ends it here.
        if ((errno != ENOENT && errno != ENOTDIR) || probe.empty() || probe[0] != '/' || probe == "/") {
            return errno == ENOENT ? VolumeKind::Missing : VolumeKind::Unknown;
        }
        probe = ParentOf(probe);
    }
}

int CurrentFolder(std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            path = buffer.data();
            return 0;
        }
        // ERANGE means that the buffer was too short, so it is doubled up to 1 MiB; other errors
        // are final.
        if (errno != ERANGE) return Errno();
        if (buffer.size() >= (size_t(1) << 20)) return ENAMETOOLONG;
        buffer.resize(buffer.size() * 2);
    }
}

int ExecutableFile(std::string& path) {
    // Under Wine /proc/self/exe names Wine's loader: a Winelib program is
    // the NAME.exe.so that holds this code.
    Dl_info info;
    struct link_map* map = nullptr;
    // Asks the dynamic loader which loaded module contains this very function. The link map gives
    // that module's file name.
    if (::dladdr1(reinterpret_cast<void*>(&ExecutableFile), &info, reinterpret_cast<void**>(&map),
                  RTLD_DL_LINKMAP) != 0 &&
        map && map->l_name) {
        const std::string name = map->l_name;
        const std::string suffix = ".exe.so";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // The loader's name may be relative or go through links; realpath makes it absolute
            // and allocates the result, which must be freed here.
            char* resolved = ::realpath(name.c_str(), nullptr);
            if (resolved) {
                path = resolved;
                std::free(resolved);
                return 0;
            }
        }
    }
    std::string target;
    const int error = ReadSymlink("/proc/self/exe", target);
    if (error != 0) return error;
    if (target.empty() || target[0] != '/') return ENOENT;
    path = target;
    return 0;
}

// Makes or checks a private folder for this user under TMPDIR, or under /tmp when that is not
// absolute. The user id in the name keeps users of a shared folder apart: TMPDIR "/var/tmp/" with
// user 1000 gives a folder in "/var/tmp" ending in "-1000".
int TemporaryFolder(std::string& path) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = IsAbsolute(base) ? std::string(base) : std::string("/tmp");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += (folder == "/" ? "" : "/");
    folder += "Palvenne-" + std::to_string(::geteuid());
    const int error = PrivateFolder(folder);
    if (error != 0) return error;
    path = folder;
    return 0;
}

namespace {

// A folder the user can keep files in: an existing folder it may write, or
// one that can be made under the nearest existing folder, which it may write.
bool CanKeepFilesIn(const std::string& path) {
    std::string probe = path;
    struct stat st;
    while (::stat(probe.c_str(), &st) != 0) {
        // A missing part leads one level up; another failure, such as a denied search, means the
        // place cannot be used.
        if (errno != ENOENT) return false;
        const std::string parent = ParentOf(probe);
        if (parent == probe) return false;
        probe = parent;
    }
    // The probe is now the folder itself or its nearest existing ancestor. Making an entry in a
    // folder needs both write and search permission.
    return S_ISDIR(st.st_mode) && ::access(probe.c_str(), W_OK | X_OK) == 0;
}

// Where a user without a usable home keeps settings and caches: beside the
// private temporary folder rather than inside it, so that emptying
// temporary files never takes the settings with it.
int FallbackHome(std::string& path) {
    std::string temporary;
    const int error = TemporaryFolder(temporary);
    if (error != 0) return error;
    const std::string folder = temporary + "-home";
    const int made = PrivateFolder(folder);
    if (made != 0) return made;
    static std::once_flag warned;
    // Once per process, since several folder lookups may come through here.
    std::call_once(warned, [&folder] {
        std::fprintf(stderr, "%s: warning: no writable home folder; preferences and caches are kept in %s\n",
                     program_invocation_short_name, folder.c_str());
    });
    path = folder;
    return 0;
}

// The XDG base folder named by `variable` as it is set, else `underHome` in
// the home folder where the user can keep files there; the home folder must
// exist (a missing one is not made). Else a private folder `fallbackName` in
// the fallback home; empty when even that cannot be had.
std::string UserBaseFolder(const char* variable, const char* underHome, const char* fallbackName) {
    const char* value = std::getenv(variable);
    // A set variable wins without a look at the disk, so the folder it names may be missing.
    if (IsAbsolute(value)) return value;
    const std::string home = HomeFolder();
    struct stat st;
    if (!home.empty() && ::stat(home.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        CanKeepFilesIn(home + underHome))
        return home + underHome;
    std::string fallback;
    if (FallbackHome(fallback) != 0) return std::string();
    fallback += fallbackName;
    return PrivateFolder(fallback) == 0 ? fallback : std::string();
}

}  // namespace

// Finds the path for a folder kind and, with create, makes it. The path is assigned on success
// alone, and ENOENT means that no candidate was found.
int GetShellFolder(ShellFolder which, bool create, std::string& path) {
    const std::string home = HomeFolder();
    // A function rather than a value, because the lookup can create the fallback folder and print
    // its warning; the kinds that do not need it avoid both.
    const auto configHome = [] { return UserBaseFolder("XDG_CONFIG_HOME", "/.config", "/config"); };
    std::string folder;
    switch (which) {
        case ShellFolder::Desktop:
            folder = FromUserDirs(configHome(), home, "XDG_DESKTOP_DIR");
            // Used when the user-dirs file has no usable line. The folder is not checked here and
            // may not exist.
            if (folder.empty() && !home.empty()) folder = home + "/Desktop";
            break;
        case ShellFolder::Documents:
            folder = FromUserDirs(configHome(), home, "XDG_DOCUMENTS_DIR");
            if (folder.empty() && !home.empty()) folder = home + "/Documents";
            break;
        case ShellFolder::Downloads:
            folder = FromUserDirs(configHome(), home, "XDG_DOWNLOAD_DIR");
            if (folder.empty() && !home.empty()) folder = home + "/Downloads";
            break;
        case ShellFolder::UserData:
            folder = configHome();
            break;
        case ShellFolder::UserCache:
            folder = UserBaseFolder("XDG_CACHE_HOME", "/.cache", "/cache");
            break;
        case ShellFolder::CommonData: {
            const char* dirs = std::getenv("XDG_CONFIG_DIRS");
            if (dirs && dirs[0] == '/') {
                const char* colon = std::strchr(dirs, ':');
                // Takes the first folder of the colon-separated list: "/etc/a:/etc/b" gives
                // "/etc/a".
                folder.assign(dirs, colon ? static_cast<size_t>(colon - dirs) : std::strlen(dirs));
            } else {
                folder = "/etc/xdg";
            }
            break;
        }
        case ShellFolder::SystemLibraries:
#if defined(__x86_64__)
            folder = "/usr/lib/x86_64-linux-gnu";
#elif defined(__aarch64__)
            folder = "/usr/lib/aarch64-linux-gnu";
#else
            folder = "/usr/lib";
#endif
            break;
        case ShellFolder::OperatingSystem:
            folder = "/usr/lib";
            break;
    }
    if (folder.empty()) return ENOENT;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (create) {
        // Missing parents get mode 0700 as well; folders that exist keep theirs.
        const int error = MakeFolders(folder, 0700);
        if (error != 0) return error;
    }
    path = folder;
    return 0;
}

namespace {

// Starts the program at the given path, without a search through PATH, with this process's
// environment. The argument list borrows the strings, which must live until the call returns.
// posix_spawn returns its error code directly instead of through errno.
int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, pid_t& pid) {
    std::vector<char*> argv;
    // Two extra places: the program's own path in front and the null pointer that ends the list.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

// Waits for the child to end and collects it. The result is its exit code from 0 to 255, or -1 if
// a signal ended it or the wait failed.
int ReapProgram(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Reports whether the program could be started; its exit status is dropped even when waiting.
// RunProgramToEnd is the call that returns the status.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
    pid_t pid = 0;
    const int error = SpawnProgram(program, arguments, pid);
    if (error != 0) return error;
    if (wait) {
        ReapProgram(pid);
    } else {
        try {
            // The detached thread exists to collect the child when it ends. It holds its own copy
            // of pid, as this function has returned by then.
            std::thread([pid]() { ReapProgram(pid); }).detach();
        } catch (...) {
            // Without a thread the ended program stays a zombie until this process ends.
        }
    }
    return 0;
}

int RunProgramToEnd(const std::string& program, const std::vector<std::string>& arguments, int& exitStatus) {
    exitStatus = -1;
    pid_t pid = 0;
    const int error = SpawnProgram(program, arguments, pid);
    if (error != 0) return error;
    // Returning 0 means that the program ran; its own failure shows in exitStatus, where -1 stands
    // for an end without an exit code.
    exitStatus = ReapProgram(pid);
    return 0;
}

uint32_t RandomSeed() {
    uint32_t value = 0;
    if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // When getrandom gives no full value, the clock and the process id are mixed; the shift puts
    // the id in the upper half, so processes started at the same moment still tend to differ.
    return static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec) ^ (static_cast<uint32_t>(::getpid()) << 16);
}

}  // namespace ovplatform
