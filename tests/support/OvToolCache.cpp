#include "OvToolCache.h"

#include "OvTestSupport.h"

#include <openssl/evp.h>
#include <zlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

extern char** environ;

namespace ovtest {
namespace toolcache {
namespace {

namespace fs = std::filesystem;

// Programs whose output depends on their arguments, inputs and environment
// alone. Servers, shells and anything that reads the clock or the network
// into its answer stay out.
const std::set<std::string>& StoredPrograms() {
    static const std::set<std::string> programs = {
        "qpdf",    "pdftoppm", "pdftocairo", "pdfinfo", "pdftotext", "pdffonts", "pdfimages",
        "gs",      "mutool",   "exiftool",   "transicc", "tificc",   "convert",  "python3"};
    return programs;
}

// Outputs larger than this are not worth keeping (the image samples of the
// whole corpus, made in one call that takes seconds, are some 85 MB).
const uintmax_t kLargestEntry = 128ull << 20;
const uintmax_t kDefaultStoreSize = 4ull << 30;
// A restored output's buffer larger than this is not kept for the next call.
const size_t kLargestHeldBuffer = 32u << 20;
// A folder listing this long is not snapshot around every call.
const size_t kLargestFolder = 4000;
// A text an input names other files in is read whole for the paths it
// holds (a case file of a seeded oracle runs to tens of megabytes); a
// longer one, or one naming more files than this, is not followed.
const uintmax_t kLargestList = kLargestEntry;
const size_t kMostListed = 4096;
// A folder the call made is kept with what it holds to this depth.
const size_t kDeepestMade = 16;

std::string ToHex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

class Sha256 {
public:
    Sha256() : fContext(EVP_MD_CTX_new()) { EVP_DigestInit_ex(fContext, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(fContext); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Add(const void* data, size_t n) { EVP_DigestUpdate(fContext, data, n); }
    void Add(const std::string& text) {
        const uint64_t n = text.size();
        Add(&n, sizeof n);
        Add(text.data(), text.size());
    }
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(fContext, digest, &n);
        return ToHex(digest, n);
    }

private:
    EVP_MD_CTX* fContext;
};

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator<(const FileStamp& o) const {
        return std::tie(device, inode, size, seconds, nanoseconds) <
               std::tie(o.device, o.inode, o.size, o.seconds, o.nanoseconds);
    }
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && seconds == o.seconds &&
               nanoseconds == o.nanoseconds;
    }
};

bool StampOf(const std::string& path, FileStamp& stamp, bool& regular) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    regular = S_ISREG(st.st_mode);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return true;
}

// The digest of a file's bytes, remembered by its stamp: a corpus file is
// read once however many calls name it.
std::string DigestOfFile(const std::string& path) {
    static std::mutex lock;
    static std::map<FileStamp, std::string> known;
    FileStamp stamp;
    bool regular = false;
    if (!StampOf(path, stamp, regular) || !regular) return std::string();
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto found = known.find(stamp);
        if (found != known.end()) return found->second;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    Sha256 sha;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) sha.Add(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return std::string();
    std::string digest = sha.Hex();
    // A file changed while it was read gives no digest worth keeping.
    FileStamp after;
    if (!StampOf(path, after, regular) || !(after == stamp)) return std::string();
    std::lock_guard<std::mutex> guard(lock);
    known[stamp] = digest;
    return digest;
}

std::string StoreRoot() {
    const char* env = std::getenv("OV_TOOL_CACHE");
    if (env && *env) return std::string(env) == "off" ? std::string() : std::string(env);
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/ov-tool-outputs";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache/ov-tool-outputs";
    return std::string();
}

}  // namespace

void PinStore() {
    const char* env = std::getenv("OV_TOOL_CACHE");
    if (env && *env) return;
    const std::string root = StoreRoot();
    if (!root.empty()) setenv("OV_TOOL_CACHE", root.c_str(), 1);
}

namespace {

uintmax_t StoreLimit() {
    const char* env = std::getenv("OV_TOOL_CACHE_MAX");
    if (!env || !*env) return kDefaultStoreSize;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(env, &end, 10);
    return (end && *end == '\0') ? value : kDefaultStoreSize;
}

// A folder the call may read or write, and what it held before.
struct Folder {
    std::string path;
    std::map<std::string, FileStamp> files;
    // A folder of the installed system, read from but never written to.
    bool installed = false;
};

// The folder as the system resolves it: a link in a scratch folder that
// points into a device tree is that tree.
fs::path Resolved(const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : real;
}

bool IsSystemFolder(const fs::path& given) {
    // The root and top-level folders (/tmp itself among them) are shared
    // with everything else on the machine; device and process trees are not
    // files.
    for (const fs::path& folder : {given.lexically_normal(), Resolved(given)}) {
        size_t depth = 0;
        for (const auto& part : folder.relative_path()) {
            (void)part;
            ++depth;
        }
        if (depth < 2) return true;
        const std::string first = folder.relative_path().begin()->string();
        if (first == "dev" || first == "proc" || first == "sys" || first == "run") return true;
    }
    return false;
}

// Folders of the installed system: the tests read profiles and fonts there,
// but nothing the store gives back is ever written into them.
bool IsInstalledFolder(const fs::path& given) {
    static const std::set<std::string> trees = {"bin", "boot", "etc", "lib", "lib32", "lib64", "libx32",
                                                "opt", "sbin", "srv", "usr", "var"};
    for (const fs::path& folder : {given.lexically_normal(), Resolved(given)}) {
        if (folder.relative_path().empty()) return true;
        if (trees.count(folder.relative_path().begin()->string())) return true;
    }
    return false;
}

bool Snapshot(Folder& folder) {
    folder.files.clear();
    std::error_code ec;
    fs::directory_iterator it(folder.path, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        if (folder.files.size() >= kLargestFolder) return false;
        const std::string path = it->path().string();
        FileStamp stamp;
        bool regular = false;
        if (!StampOf(path, stamp, regular)) continue;
        // Sub-folders are recorded too, so one made by the call is noticed.
        if (!regular) stamp.size = -1;
        folder.files[it->path().filename().string()] = stamp;
    }
    return true;
}

std::string Placeholder(size_t index) { return std::string("\x01" "D") + std::to_string(index) + "\x01"; }

// `text` with every `from` replaced by `to`, left to right, in one pass: an
// oracle's output names its folder on every one of many thousand lines.
std::string ReplacedAll(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
        out.append(text, at, hit - at);
        out += to;
        at = hit + from.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Every folder's path written as its placeholder, longest first so a folder
// inside another is not half replaced.
std::string WithPlaceholders(std::string text, const std::vector<Folder>& folders) {
    std::vector<size_t> order(folders.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return folders[a].path.size() > folders[b].path.size(); });
    for (size_t index : order) text = ReplacedAll(text, folders[index].path, Placeholder(index));
    return text;
}

std::string WithFolders(std::string text, const std::vector<Folder>& folders) {
    for (size_t index = 0; index < folders.size(); ++index)
        text = ReplacedAll(text, Placeholder(index), folders[index].path);
    return text;
}

bool WriteWhole(const std::string& path, const std::string& bytes, mode_t mode) {
    std::error_code ec;
    fs::remove(path, ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return chmod(path.c_str(), mode) == 0;
}

// Renders of whole pages are most of what is kept, and they are mostly
// blank: stored compressed they take a tenth of the room or less.
bool WriteCompressed(const std::string& path, const std::string& bytes) {
    gzFile out = gzopen(path.c_str(), "wb1");
    if (!out) return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size();) {
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(bytes.size() - at, 1u << 24));
        ok = gzwrite(out, bytes.data() + at, piece) == static_cast<int>(piece);
        at += piece;
    }
    return gzclose(out) == Z_OK && ok;
}

// The size a stored file unpacks to, as its gzip trailer gives it (modulo
// 4 GiB, and for its last member only, so only a hint); 0 when unknown.
size_t UnpackedSizeHint(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() < 18) return 0;
    in.seekg(-4, std::ios::end);
    unsigned char trailer[4];
    if (!in.read(reinterpret_cast<char*>(trailer), 4)) return 0;
    const size_t size = size_t(trailer[0]) | size_t(trailer[1]) << 8 | size_t(trailer[2]) << 16 | size_t(trailer[3]) << 24;
    return size <= kLargestEntry ? size : 0;
}

// Unpacked straight into the answer, sized from the trailer: a page render
// grown piece by piece was copied over and over, and under the sanitizers
// every step of that was a fresh mapping of tens of megabytes.
bool ReadCompressed(const std::string& path, std::string& bytes) {
    bytes.clear();
    const size_t hint = UnpackedSizeHint(path);
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) return false;
    gzbuffer(in, 1 << 17);
    size_t used = 0;
    int n = 0;
    do {
        // One byte more than the hint, so that the end shows without growing.
        if (used == bytes.size()) bytes.resize(std::max<size_t>({hint + 1, bytes.size() * 2, 1u << 16}));
        const unsigned room = static_cast<unsigned>(std::min<size_t>(bytes.size() - used, 1u << 30));
        n = gzread(in, &bytes[used], room);
        if (n > 0) used += size_t(n);
    } while (n > 0);
    bytes.resize(used);
    const bool ok = n == 0;
    return gzclose(in) == Z_OK && ok;
}

// The package database changes whenever a program or a library it loads
// is installed, upgraded or removed.
std::string InstalledPackagesStamp() {
    FileStamp stamp;
    bool regular = false;
    if (!StampOf("/var/lib/dpkg/status", stamp, regular)) return "none";
    return std::to_string(stamp.seconds) + "." + std::to_string(stamp.nanoseconds) + ":" +
           std::to_string(stamp.size);
}

// The store's size as last measured, and a line for every entry kept since,
// appended by whichever process kept it: the whole store (every entry's
// files) is walked only when those add up to more than its bound, or when
// there is no ledger yet.
std::string LedgerOf(const std::string& root) { return root + "/ledger"; }

uintmax_t EntrySize(const std::string& entry) {
    uintmax_t size = 0;
    std::error_code ec;
    for (fs::directory_iterator file(entry, ec), end; !ec && file != end; file.increment(ec))
        size += file->is_regular_file(ec) ? file->file_size(ec) : 0;
    return size;
}

void NoteKept(const std::string& root, uintmax_t size) {
    // Without a ledger the store has not been measured: nothing to add to.
    const int fd = open(LedgerOf(root).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW);
    if (fd < 0) return;
    const std::string line = std::to_string(size) + "\n";
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

bool LedgerTotal(const std::string& root, uintmax_t& total) {
    std::ifstream in(LedgerOf(root));
    if (!in) return false;
    total = 0;
    uintmax_t size = 0;
    while (in >> size) total += size;
    return true;
}

void WriteLedger(const std::string& root, uintmax_t total) {
    const std::string temporary = LedgerOf(root) + "-" + std::to_string(getpid());
    if (WriteWhole(temporary, std::to_string(total) + "\n", 0600)) rename(temporary.c_str(), LedgerOf(root).c_str());
}

// Keeps the store below its bound, dropping the least recently used
// entries; done at most every few minutes, and once per store by any one
// process.
void PruneStore(const std::string& root) {
    static std::mutex lock;
    static std::set<std::string> done;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!done.insert(root).second) return;
    }
    const std::string stampFile = root + "/pruned";
    struct stat st;
    if (stat(stampFile.c_str(), &st) == 0 && time(nullptr) - st.st_mtim.tv_sec < 600) return;
    WriteWhole(stampFile, std::string(), 0600);
    const uintmax_t limit = StoreLimit();
    uintmax_t noted = 0;
    if (LedgerTotal(root, noted) && noted <= limit) return;
    struct Entry {
        long long used;
        uintmax_t size;
        std::string path;
    };
    std::vector<Entry> entries;
    uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator top(root, ec), end; !ec && top != end; top.increment(ec)) {
        if (!top->is_directory(ec) || top->path().filename().string().size() != 2) continue;
        for (fs::directory_iterator it(top->path(), ec); !ec && it != end; it.increment(ec)) {
            // Only what the store itself made is ever removed.
            const std::string name = it->path().filename().string();
            if (name.size() != 64 || name.compare(0, 2, top->path().filename().string()) != 0 ||
                name.find_first_not_of("0123456789abcdef") != std::string::npos || it->is_symlink(ec) ||
                !it->is_directory(ec))
                continue;
            Entry entry{0, 0, it->path().string()};
            if (stat((entry.path + "/meta").c_str(), &st) == 0) entry.used = st.st_mtim.tv_sec;
            entry.size = EntrySize(entry.path);
            total += entry.size;
            entries.push_back(entry);
        }
        ec.clear();
    }
    if (total > limit) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
        for (const Entry& entry : entries) {
            if (total <= limit / 4 * 3) break;
            fs::remove_all(entry.path, ec);
            total -= std::min(total, entry.size);
        }
    }
    WriteLedger(root, total);
}

// OV_TOOL_CACHE_LOG names a file that gets a line for every call: served,
// stored, run, or why it could not be stored.
void LogCall(const std::string& what, const std::vector<std::string>& args) {
    const char* log = std::getenv("OV_TOOL_CACHE_LOG");
    if (!log || !*log) return;
    std::string line = what;
    for (const std::string& arg : args) line += " " + arg.substr(0, 120);
    FILE* out = std::fopen(log, "a");
    if (!out) return;
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
}

bool Why(std::string& why, const char* reason) {
    why = reason;
    return false;
}

struct CallKey {
    std::string digest;
    std::vector<Folder> folders;
    // Whether the standard output goes into a file of its own that the
    // store gives back; output into a device (/dev/null) is not kept.
    bool capturesOutput = false;
};

// A captured output is a regular file, or one the call makes, outside the
// system's folders.
bool IsOutputFile(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    const fs::path file = fs::path(path).lexically_normal();
    if (IsSystemFolder(file.parent_path()) || IsInstalledFolder(file.parent_path())) return false;
    struct stat st;
    if (lstat(file.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// The captured output written as the program would have written it: into
// the same file, truncated, never replacing what the path names.
bool WriteOutput(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0 && done == bytes.size();
}

// The files a script given on the command line names in quotes, or could
// write there: absolute paths are added to `paths`; a relative one that
// names something in the working folder gives false, as a bare name in the
// arguments does.
bool CodePaths(const std::string& code, std::vector<std::string>& paths) {
    for (size_t at = 0; at < code.size(); ++at) {
        const char quote = code[at];
        if (quote != '\'' && quote != '"') continue;
        const size_t end = code.find_first_of(std::string(1, quote) + "\n", at + 1);
        if (end == std::string::npos) break;
        if (code[end] == quote) {
            const std::string text = code.substr(at + 1, end - at - 1);
            struct stat st;
            // What names neither a file nor a file the script could write
            // is text that starts with a slash: a separator, a PDF name.
            if (text.size() > 1 && text[0] == '/') {
                const fs::path path = fs::path(text).lexically_normal();
                std::error_code ec;
                const fs::path folder = path.parent_path();
                if (fs::exists(path, ec) ||
                    (folder != path.root_path() && fs::is_directory(folder, ec) && !IsSystemFolder(folder)))
                    paths.push_back(path.string());
            } else if (!text.empty() && text[0] != '/' && text.find_first_of(" \t{}%\\") == std::string::npos &&
                       stat(text.c_str(), &st) == 0) {
                return false;
            }
        }
        at = end;
    }
    return true;
}

// Whether `folder` is the one the caller made for the captured output.
bool IsOutputFolder(const std::string& folder, const std::string& output) {
    return !output.empty() && fs::path(output).parent_path().string() == folder;
}

// Whether `path` lies inside the folder `root`.
bool Inside(const std::string& path, const std::string& root) {
    return !root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

// The trees the tests check: the sources, and the build the running test
// program belongs to (the nearest folder above it holding the build's
// cache, or the program's own folder).
struct TreesUnderTest {
    std::string source, build;
};

const TreesUnderTest& Trees() {
    static const TreesUnderTest trees = [] {
        TreesUnderTest out;
        std::error_code ec;
        const fs::path source = fs::weakly_canonical(SourceFile("."), ec);
        if (!ec) out.source = source.lexically_normal().string();
        while (out.source.size() > 1 && out.source.back() == '/') out.source.pop_back();
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec && self.has_parent_path()) {
            fs::path build = self.parent_path();
            for (fs::path at = build; at.has_relative_path(); at = at.parent_path())
                if (fs::exists(at / "CMakeCache.txt", ec)) {
                    build = at;
                    break;
                }
            out.build = build.string();
        }
        return out;
    }();
    return trees;
}

// Whether the call would run code under test through `path`: a compiled
// program or library outside the system's folders, anything runnable in the
// build, and (`strict`, for what the call names itself rather than a
// script's neighbours) anything runnable in the sources. The code under
// test runs every time: its answer is what the test checks.
bool IsProgramUnderTest(const std::string& path, bool strict) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::error_code ec;
    const std::string real = fs::weakly_canonical(path, ec).string();
    const std::string resolved = ec ? fs::path(path).lexically_normal().string() : real;
    const bool runnable = (st.st_mode & 0111) != 0;
    if (runnable && (Inside(resolved, Trees().build) || (strict && Inside(resolved, Trees().source)))) return true;
    if (IsInstalledFolder(fs::path(resolved).parent_path())) return false;
    char magic[4] = {0, 0, 0, 0};
    std::ifstream in(path, std::ios::binary);
    return in.read(magic, 4) && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// Whether the file at `path` is a text a script could take file names
// from (no NUL byte, not a PDF, which programs read as a document), with its
// bytes; -1 for such a text too long to follow.
int ReadList(const std::string& path, std::string& bytes) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    const size_t head = static_cast<size_t>(std::min<uintmax_t>(uintmax_t(st.st_size), 1u << 16));
    bytes.assign(head, '\0');
    if (!in.read(&bytes[0], static_cast<std::streamsize>(head))) return 0;
    if (bytes.find('\0') != std::string::npos || bytes.compare(0, 5, "%PDF-") == 0) return 0;
    if (uintmax_t(st.st_size) > kLargestList) return -1;
    std::ostringstream rest;
    rest << in.rdbuf();
    bytes += rest.str();
    return bytes.find('\0') == std::string::npos ? 1 : 0;
}

// The absolute paths a text names: words between blanks and quotes (or what
// follows an "=" in one) that start with a slash and have two parts or more,
// naming a file, or one that could be written in a folder outside the
// system's. False when a relative path in it names something in the
// working folder, which is not followed.
bool ListedPaths(const std::string& text, std::vector<std::string>& paths) {
    static const char* const kSeparators = " \t\n\r\v\f\"'";
    for (size_t at = text.find_first_not_of(kSeparators); at != std::string::npos;
         at = text.find_first_not_of(kSeparators, at)) {
        const size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
        const size_t start = at;
        at = end;
        // Most words of a long case file are numbers and keys.
        if (!std::memchr(text.data() + start, '/', end - start)) continue;
        std::string word = text.substr(start, end - start);
        if (word[0] != '/') {
            const size_t equals = word.find("=/");
            if (equals != std::string::npos) {
                word = word.substr(equals + 1);
            } else {
                struct stat st;
                if (word.find('/') != std::string::npos && stat(word.c_str(), &st) == 0) return false;
                continue;
            }
        }
        const fs::path path = fs::path(word).lexically_normal();
        const fs::path folder = path.parent_path();
        // Devices, the process tree and the machine's shared folders hold
        // nothing a call is answered from.
        std::error_code ec;
        if (folder == path.root_path() || folder.empty() ||
            IsSystemFolder(fs::is_directory(path, ec) ? path : folder))
            continue;
        if (fs::exists(path, ec) || fs::is_directory(folder, ec)) paths.push_back(path.string());
    }
    return true;
}

// The variables that name where a program finds its user's files.
bool IsHomeVariable(const std::string& name) {
    static const char* const names[] = {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                                        "XDG_STATE_HOME="};
    return std::any_of(std::begin(names), std::end(names), [&](const char* known) { return name == known; });
}

// For a folder inside the test program's temporary folder (or a path there
// that does not exist), a digest of every name below it with its kind and
// bytes; empty for any other path, or a folder too large to read whole.
std::string ScratchFolderDigest(const std::string& path) {
    const char* program = std::getenv("OV_TEST_PROGRAM_TMPDIR");
    if (program == nullptr || program[0] != '/' || path.empty() || path[0] != '/') return std::string();
    const fs::path folder = fs::path(path).lexically_normal();
    const std::string relative = folder.lexically_relative(fs::path(program).lexically_normal()).string();
    if (relative.empty() || relative == "." || relative.rfind("..", 0) == 0) return std::string();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (status.type() == fs::file_type::not_found) return "none";
    if (status.type() != fs::file_type::directory) return std::string();
    std::vector<std::pair<std::string, std::string>> entries;
    uintmax_t bytes = 0;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (entries.size() >= kLargestFolder) return std::string();
        const std::string name = it->path().lexically_relative(folder).string();
        const fs::file_status kind = it->symlink_status(ec);
        if (ec) return std::string();
        if (kind.type() == fs::file_type::directory) {
            entries.emplace_back(name, "/");
        } else if (kind.type() == fs::file_type::regular) {
            bytes += it->file_size(ec);
            if (ec || bytes > kLargestEntry) return std::string();
            const std::string digest = DigestOfFile(it->path().string());
            if (digest.empty()) return std::string();
            entries.emplace_back(name, digest);
        } else {
            return std::string();
        }
    }
    if (ec) return std::string();
    std::sort(entries.begin(), entries.end());
    Sha256 sha;
    for (const auto& entry : entries) sha.Add(entry.first + "=" + entry.second);
    return sha.Hex();
}

// The call's key, or false when it must simply run.
bool KeyOf(const std::vector<std::string>& args, const ToolStreams& streams, CallKey& key, std::string& why) {
    const std::string program = FindTool(args[0]);
    if (program.empty()) return Why(why, "no such program");
    const std::string name = fs::path(program).filename().string();
    if (!StoredPrograms().count(name)) return Why(why, "not a stored program");
    const bool script = name == "python3";

    std::vector<std::string> fileArgs;  // absolute paths named by the call
    std::string scriptFile;             // the script a python3 call runs
    for (size_t i = 1; i < args.size(); ++i) {
        std::string value = args[i];
        if (script && i == 2 && args[1] == "-c") {
            // The program's text, not a path: the files it names in quotes
            // are followed as if the call named them.
            if (!CodePaths(value, fileArgs)) return Why(why, "code naming a file in the working folder");
            continue;
        }
        const size_t equals = value.find('=');
        if (!value.empty() && value[0] == '-' && equals != std::string::npos) value = value.substr(equals + 1);
        if (value.find('/') == std::string::npos) {
            // A bare name may be a file in the working folder, which is not
            // followed.
            struct stat st;
            if (!value.empty() && value != "-" && stat(value.c_str(), &st) == 0) return Why(why, "a name in the working folder");
            continue;
        }
        if (value[0] != '/') return Why(why, "a relative path");
        fileArgs.push_back(fs::path(value).lexically_normal().string());
        if (script && i == 1) scriptFile = fileArgs.back();
    }
    if (!streams.input.empty()) {
        if (streams.input[0] != '/') return Why(why, "a relative input");
    }
    // A text the call is given may name further files by their paths (a
    // list of the pages to compare, a manifest): those are followed as if
    // the call named them, and so are the files they name in turn.
    std::map<std::string, std::string> lists;
    const std::vector<std::string> givenArgs = fileArgs;
    {
        std::set<std::string> seen(fileArgs.begin(), fileArgs.end());
        std::vector<std::string> pending = fileArgs;
        if (!streams.input.empty()) pending.push_back(streams.input);
        for (size_t at = 0; at < pending.size(); ++at) {
            std::string bytes;
            const int kind = ReadList(pending[at], bytes);
            if (kind < 0) return Why(why, "a text too long to follow");
            if (kind == 0) continue;
            std::vector<std::string> named;
            if (!ListedPaths(bytes, named)) return Why(why, "a text naming a file in the working folder");
            lists[pending[at]] = std::move(bytes);
            for (const std::string& path : named) {
                if (!seen.insert(path).second) continue;
                if (seen.size() > kMostListed) return Why(why, "a text naming too many files");
                fileArgs.push_back(path);
                pending.push_back(path);
            }
        }
    }
    if (IsProgramUnderTest(program, false)) return Why(why, "it runs a program under test");
    for (size_t i = 0; i < fileArgs.size(); ++i)
        if (IsProgramUnderTest(fileArgs[i], !(script && fileArgs[i] == scriptFile)))
            return Why(why, "it runs a program under test");
    // A program under test named through the environment runs as surely.
    for (char** e = environ; e && *e; ++e) {
        const char* value = std::strchr(*e, '=');
        if (!value) continue;
        std::istringstream parts(value + 1);
        for (std::string part; std::getline(parts, part, ':');)
            if (!part.empty() && part[0] == '/' &&
                (IsProgramUnderTest(part, false) ||
                 (std::strncmp(*e, "PATH=", 5) == 0 && (Inside(part, Trees().build) || part == Trees().build))))
                return Why(why, "it runs a program under test");
    }
    key.capturesOutput = IsOutputFile(streams.output);
    if (!streams.output.empty() && !key.capturesOutput) {
        // Output into a device or a system folder is not the call's to give
        // back; output into anything else that is not a plain file cannot be.
        const fs::path folder = fs::path(streams.output).lexically_normal().parent_path();
        if (streams.output[0] != '/' || !IsSystemFolder(folder)) return Why(why, "output into a special file");
    }

    std::vector<Folder>& folders = key.folders;
    auto folderIndex = [&](const std::string& path) {
        for (size_t i = 0; i < folders.size(); ++i)
            if (folders[i].path == path) return i;
        folders.push_back(Folder{path, {}, IsInstalledFolder(path)});
        return folders.size() - 1;
    };
    auto folderOf = [](const std::string& path) {
        std::error_code ec;
        fs::path folder = fs::is_directory(path, ec) ? fs::path(path) : fs::path(path).parent_path();
        while (folder.has_filename() == false && folder.has_parent_path() && folder != folder.root_path())
            folder = folder.parent_path();
        return folder;
    };
    for (const std::string& path : fileArgs) {
        std::error_code ec;
        const fs::path folder = folderOf(path);
        if (IsSystemFolder(folder) || !fs::is_directory(folder, ec)) return Why(why, "a system folder");
        folderIndex(folder.string());
    }
    for (Folder& folder : folders)
        if (!Snapshot(folder)) return Why(why, "a folder too long to list");

    Sha256 sha;
    sha.Add(std::string("ov-tool-cache 5"));
    FileStamp programStamp;
    bool regular = false;
    if (!StampOf(program, programStamp, regular)) return Why(why, "the program cannot be read");
    sha.Add(name + ":" + std::to_string(programStamp.size) + ":" + std::to_string(programStamp.seconds));
    sha.Add(InstalledPackagesStamp());
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        // Neither the shard a test runs in, the shell's working folder, the
        // store's own settings, what says who started the run (ctest, a CI
        // job, the compiler cache's settings of the build before it) nor the
        // sanitizers' settings (the stored programs are the system's own,
        // never sanitized) change what a program answers.
        static const char* const ignored[] = {"GTEST_",  "_=",        "PWD=",
                                              "OLDPWD=", "SHLVL=",    "OV_TOOL_CACHE=",
                                              "OV_TOOL_CACHE_LOG=",   "OV_TOOL_CACHE_MAX=",
                                              "CI=",     "CTEST_",    "DASHBOARD_TEST_FROM_CTEST=",
                                              "CCACHE_", "ASAN_OPTIONS=", "UBSAN_OPTIONS=",
                                              "LSAN_OPTIONS=", "TSAN_OPTIONS="};
        bool skip = false;
        for (const char* prefix : ignored) skip = skip || entry.rfind(prefix, 0) == 0;
        if (skip) continue;
        // Where a program puts its temporary files does not change what it
        // answers; tests point TMPDIR at a new scratch folder every run, so
        // its path would make every such call new.
        if (entry.rfind("TMPDIR=", 0) == 0 && entry.size() > 7) {
            environment.push_back("TMPDIR=<temporary folder>");
            continue;
        }
        // Nor the test program's own temporary folder, which only the test
        // programs read.
        if (entry.rfind("OV_TEST_PROGRAM_TMPDIR=", 0) == 0) continue;
        // A home or settings folder a test made for itself in its temporary
        // folder has a new name every run, which would make every call new:
        // it is keyed by what it holds instead.
        if (const std::string name = entry.substr(0, entry.find('=') + 1); IsHomeVariable(name)) {
            const std::string held = ScratchFolderDigest(entry.substr(name.size()));
            if (!held.empty()) {
                environment.push_back(name + "<scratch folder " + held + ">");
                continue;
            }
        }
        environment.push_back(WithPlaceholders(entry, folders));
    }
    std::sort(environment.begin(), environment.end());
    for (const std::string& entry : environment) sha.Add(entry);
    sha.Add(std::to_string(args.size()));
    for (const std::string& arg : args) sha.Add(WithPlaceholders(arg, folders));
    // A text that names files is keyed with the call's folders written as
    // placeholders, as its arguments are: a list naming the test's new
    // scratch folder every run is the same list; the files it names are in
    // the key by their own bytes.
    auto digestOf = [&](const std::string& path) {
        const auto list = lists.find(path);
        if (list == lists.end()) return DigestOfFile(path);
        Sha256 text;
        text.Add(WithPlaceholders(list->second, folders));
        return text.Hex();
    };
    for (const std::string& path : fileArgs) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            const std::string digest = digestOf(path);
            if (digest.empty()) return Why(why, "a named file cannot be read");
            sha.Add(WithPlaceholders(path, folders) + "=" + digest);
        }
    }
    // A folder named by the call, and every folder a script is pointed at,
    // is read as a whole: its files' bytes belong to the key. A file named
    // only in a text the call is given is read by itself (a list naming a
    // system's program names no more of its folder).
    std::set<std::string> pointedAt;
    for (const std::string& path : givenArgs) pointedAt.insert(folderOf(path).string());
    for (size_t index = 0; index < folders.size(); ++index) {
        const Folder& folder = folders[index];
        const bool named = std::find(fileArgs.begin(), fileArgs.end(), folder.path) != fileArgs.end();
        if (!named && !(script && pointedAt.count(folder.path))) continue;
        for (const auto& file : folder.files) {
            if (file.second.size < 0) {
                // The caller's own folder for the captured output has a new
                // name every call and holds nothing the program reads.
                if (IsOutputFolder(folder.path + "/" + file.first, streams.output)) continue;
                sha.Add(Placeholder(index) + "/" + file.first + "/");
                continue;
            }
            const std::string neighbour = folder.path + "/" + file.first;
            if (IsProgramUnderTest(neighbour, false)) return Why(why, "it runs a program under test");
            const std::string digest = digestOf(neighbour);
            if (digest.empty()) return Why(why, "a folder's file cannot be read");
            sha.Add(Placeholder(index) + "/" + file.first + "=" + digest);
        }
    }
    if (!streams.input.empty()) {
        const std::string digest = digestOf(streams.input);
        if (digest.empty()) return Why(why, "the input cannot be read");
        sha.Add("stdin=" + digest);
    }
    sha.Add(std::string(key.capturesOutput ? "output" : "no output") + (streams.errorsToOutput ? " with errors" : ""));
    key.digest = sha.Hex();
    return true;
}

// What a stored call wrote into one of its folders: a file kept as it was
// written, one kept with the call's folders written as placeholders, or a
// folder it made.
struct Output {
    size_t folder = 0;
    char kind = 'f';
    unsigned mode = 0;
    std::string name;  // relative to the folder; a made folder's files name it first
};

// A name the store writes below one of the call's folders: parts that are
// neither empty nor lead out of it.
bool IsFolderName(const std::string& name) {
    if (name.empty() || name.find('\n') != std::string::npos) return false;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return name.back() != '/';
}

bool Restore(const std::string& entry, const CallKey& key, const ToolStreams& streams, int& status) {
    std::ifstream meta(entry + "/meta");
    if (!meta) return false;
    std::string magic, word;
    size_t count = 0, folders = 0;
    if (!(meta >> magic >> status >> count) || magic != "ov-tool-cache-entry-2") return false;
    if (!(meta >> word >> folders) || word != "lengths" || folders != key.folders.size()) return false;
    // A file that named the folders is given back with the new call's
    // folders in their place; in a file that counts its bytes (a PDF's cross
    // reference) that is what the program would have written only where
    // each folder's name is as long as the stored call's.
    bool sameLengths = true;
    for (size_t i = 0; i < folders; ++i) {
        size_t length = 0;
        if (!(meta >> length)) return false;
        sameLengths = sameLengths && length == key.folders[i].path.size();
    }
    std::vector<Output> outputs;
    std::set<std::pair<size_t, std::string>> made;
    for (size_t i = 0; i < count; ++i) {
        Output output;
        if (!(meta >> output.folder >> output.kind >> std::oct >> output.mode >> std::dec >> std::ws)) return false;
        if (!std::getline(meta, output.name) || output.folder >= key.folders.size() || !IsFolderName(output.name))
            return false;
        if (output.kind != 'f' && output.kind != 'p' && output.kind != 'd') return false;
        if (output.kind == 'p' && !sameLengths) return false;
        // Whatever lies below the folder itself is in a folder the call
        // made, given back before it.
        const size_t slash = output.name.rfind('/');
        if (slash != std::string::npos && !made.count({output.folder, output.name.substr(0, slash)})) return false;
        if (output.kind == 'd') made.insert({output.folder, output.name});
        const Folder& folder = key.folders[output.folder];
        if (folder.installed || IsSystemFolder(folder.path)) return false;
        outputs.push_back(output);
    }
    // Read everything first: an entry pruned while it is read is a miss,
    // not a half-written set of outputs. The buffers stay with the thread
    // for the next call: under the sanitizers every large allocation is
    // memory mapped afresh, and faulting in the pages of a restored render
    // cost more than reading it.
    thread_local std::vector<std::string> held;
    struct Release {
        ~Release() {
            for (std::string& buffer : held)
                if (buffer.capacity() > kLargestHeldBuffer) std::string().swap(buffer);
        }
    } release;
    if (held.size() < outputs.size()) held.resize(outputs.size());
    std::vector<std::string>& bytes = held;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].kind == 'd') continue;
        if (!ReadCompressed(entry + "/f" + std::to_string(i), bytes[i])) return false;
        if (outputs[i].kind == 'p') bytes[i] = WithFolders(bytes[i], key.folders);
    }
    std::string out;
    if (key.capturesOutput) {
        if (!ReadCompressed(entry + "/stdout", out)) return false;
        out = WithFolders(out, key.folders);
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::string path = key.folders[outputs[i].folder].path + "/" + outputs[i].name;
        if (outputs[i].kind == 'd') {
            // A folder is made anew, or taken as it is when there is one,
            // never through a link.
            struct stat st;
            if (lstat(path.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) return false;
            } else if (mkdir(path.c_str(), static_cast<mode_t>(outputs[i].mode) | 0700) != 0) {
                return false;
            }
            continue;
        }
        if (!WriteWhole(path, bytes[i], static_cast<mode_t>(outputs[i].mode))) return false;
    }
    for (size_t i = outputs.size(); i-- > 0;)
        if (outputs[i].kind == 'd')
            chmod((key.folders[outputs[i].folder].path + "/" + outputs[i].name).c_str(),
                  static_cast<mode_t>(outputs[i].mode));
    if (key.capturesOutput && !WriteOutput(streams.output, out)) return false;
    utimes((entry + "/meta").c_str(), nullptr);
    return true;
}

// Whether `folder` is a folder that held nothing but the captured output:
// a caller's own folder for the output, inside a folder the call watches,
// changes when the output is written into it, and that alone is no reason to
// run the call every time.
bool HoldsOnlyTheOutput(const std::string& folder, const std::string& output) {
    if (!IsOutputFolder(folder, output)) return false;
    Folder held{folder, {}};
    return Snapshot(held) && held.files.size() == 1 && held.files.count(fs::path(output).filename().string()) == 1;
}

// Adds a folder the call made, `name` below folder `index`, and all it
// holds, folders before what they hold; a reason when it cannot be kept.
std::string AddMade(const CallKey& key, size_t index, const std::string& name, size_t depth,
                    std::vector<Output>& outputs, uintmax_t& size) {
    const std::string path = key.folders[index].path + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "not kept: an output went away";
    if (!S_ISDIR(st.st_mode)) return "not kept: an output is not a plain file";
    if (depth > kDeepestMade) return "not kept: it made folders too deep";
    outputs.push_back(Output{index, 'd', st.st_mode & 07777, name});
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; it != end; it.increment(ec)) {
        if (ec) return "not kept: a folder cannot be listed";
        names.push_back(it->path().filename().string());
    }
    if (ec) return "not kept: a folder cannot be listed";
    std::sort(names.begin(), names.end());
    for (const std::string& file : names) {
        if (outputs.size() >= kLargestFolder) return "not kept: it made too many files";
        const std::string inner = name + "/" + file;
        if (!IsFolderName(inner)) return "not kept: an output's name cannot be kept";
        if (lstat((path + "/" + file).c_str(), &st) != 0) return "not kept: an output went away";
        if (S_ISDIR(st.st_mode)) {
            const std::string why = AddMade(key, index, inner, depth + 1, outputs, size);
            if (!why.empty()) return why;
            continue;
        }
        if (!S_ISREG(st.st_mode)) return "not kept: an output is not a plain file";
        size += static_cast<uintmax_t>(st.st_size);
        outputs.push_back(Output{index, 'f', st.st_mode & 07777, inner});
    }
    return std::string();
}

// Whether `folder` is the calls' temporary folder (TMPDIR) or holds it.
bool HoldsTheTemporaryFolder(const std::string& folder) {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp == nullptr || tmp[0] != '/') return false;
    const fs::path temporary = fs::path(tmp).lexically_normal();
    const fs::path held = fs::path(folder).lexically_normal();
    const std::string relative = temporary.lexically_relative(held).string();
    return !relative.empty() && relative.rfind("..", 0) != 0;
}

std::string Store(const std::string& root, const std::string& entry, const CallKey& key, const ToolStreams& streams,
           int status) {
    std::vector<Output> outputs;
    uintmax_t size = 0;
    for (size_t index = 0; index < key.folders.size(); ++index) {
        Folder after{key.folders[index].path, {}};
        if (!Snapshot(after)) return "not kept: a folder cannot be listed";
        for (const auto& before : key.folders[index].files) {
            // A file removed by the call cannot be replayed.
            if (!after.files.count(before.first)) return "not kept: it removed a file";
        }
        for (const auto& file : after.files) {
            const auto was = key.folders[index].files.find(file.first);
            if (was != key.folders[index].files.end() && was->second == file.second) continue;
            // The captured output is handed back on its own.
            const std::string path = after.path + "/" + file.first;
            if (path == streams.output) continue;
            if (was != key.folders[index].files.end() && HoldsOnlyTheOutput(path, streams.output)) continue;
            if (!IsFolderName(file.first)) return "not kept: an output's name cannot be kept";
            if (key.folders[index].installed) return "not kept: it changed a system folder";
            if (file.second.size < 0) {
                // A folder the call watches on its own is kept as such.
                const bool watched = std::any_of(key.folders.begin(), key.folders.end(),
                                                 [&](const Folder& folder) { return folder.path == path; });
                if (watched) continue;
                // What changed in a folder that was there before is not
                // known; a folder the call made is kept whole.
                if (was != key.folders[index].files.end()) {
                    // The temporary folder (or a folder holding it) changes
                    // as a program makes and removes its scratch files there,
                    // which are not what it answers.
                    if (HoldsTheTemporaryFolder(path)) continue;
                    return "not kept: it changed a folder";
                }
                const std::string why = AddMade(key, index, file.first, 1, outputs, size);
                if (!why.empty()) return why;
                continue;
            }
            struct stat st;
            // An output is a plain file of the folder, not a link to one
            // elsewhere.
            if (lstat(path.c_str(), &st) != 0) return "not kept: an output went away";
            if (!S_ISREG(st.st_mode)) return "not kept: an output is not a plain file";
            size += static_cast<uintmax_t>(st.st_size);
            outputs.push_back(Output{index, 'f', st.st_mode & 07777, file.first});
        }
    }
    if (size > kLargestEntry) return "not kept: too large";
    std::error_code ec;
    fs::create_directories(fs::path(entry).parent_path(), ec);
    std::string temporary = root + "/tmp-XXXXXX";
    if (!mkdtemp(temporary.data())) return "not kept: no room in the store";
    bool ok = true;
    bool named = false;
    for (size_t i = 0; ok && i < outputs.size(); ++i) {
        if (outputs[i].kind == 'd') continue;
        std::string bytes = ReadFileBytes(key.folders[outputs[i].folder].path + "/" + outputs[i].name);
        // A file that names the call's folders (a listing of the pages it
        // read, a fixture naming its neighbours) is kept with placeholders
        // and given back naming the new call's folders, as the captured
        // output is; one that holds what reads as a placeholder already
        // could not be told apart from it.
        const std::string kept = WithPlaceholders(bytes, key.folders);
        if (kept != bytes) {
            if (bytes.find("\x01" "D") != std::string::npos) named = true;
            outputs[i].kind = 'p';
            bytes = kept;
        }
        ok = !named && WriteCompressed(temporary + "/f" + std::to_string(i), bytes);
    }
    if (ok && key.capturesOutput)
        ok = WriteCompressed(temporary + "/stdout", WithPlaceholders(ReadFileBytes(streams.output), key.folders));
    if (ok) {
        std::ostringstream meta;
        meta << "ov-tool-cache-entry-2 " << status << " " << outputs.size() << "\n";
        meta << "lengths " << key.folders.size();
        for (const Folder& folder : key.folders) meta << " " << folder.path.size();
        meta << "\n";
        for (const Output& output : outputs)
            meta << output.folder << " " << output.kind << " " << std::oct << output.mode << std::dec << " "
                 << output.name << "\n";
        ok = WriteWhole(temporary + "/meta", meta.str(), 0600);
    }
    // The entry appears whole or not at all; a process that stored the same
    // call first wins.
    const bool kept = ok && rename(temporary.c_str(), entry.c_str()) == 0;
    if (!kept) fs::remove_all(temporary, ec);
    if (kept) NoteKept(root, EntrySize(entry));
    PruneStore(root);
    return kept ? "kept" : named ? "not kept: names its folders" : ok ? "not kept: kept by another process" : "not kept: no room in the store";
}

// Runs the call; with a log, `note` gains the processor time it took, which
// is what a call the store cannot answer costs every run.
int TimedRun(const std::function<int()>& run, std::string& note) {
    if (!std::getenv("OV_TOOL_CACHE_LOG")) return run();
    struct rusage before, after;
    getrusage(RUSAGE_CHILDREN, &before);
    const int status = run();
    getrusage(RUSAGE_CHILDREN, &after);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                       seconds(before.ru_stime);
    char text[64];
    std::snprintf(text, sizeof text, "%s%.2f s", note.empty() ? "" : "; ", cpu);
    note += text;
    return status;
}

// Exit statuses worth keeping: success, and qpdf's verdicts on a damaged
// file. Anything else may come from the machine rather than the input.
bool KeptStatus(const std::string& program, int status) {
    if (status == 0) return true;
    return fs::path(program).filename() == "qpdf" && (status == 2 || status == 3);
}

// The call a `timeout` with a plain duration bounds ("timeout 120 gs ..."):
// the bound changes nothing about an answer given within it, and a call
// that reached it ends with timeout's own status, which is never kept. Any
// other call as it is.
std::vector<std::string> BoundedCall(const std::vector<std::string>& args) {
    if (args.size() < 3 || fs::path(args[0]).filename() != "timeout") return args;
    // A number of seconds, minutes, hours or days; options (a signal, a
    // second bound) keep the call as it is.
    std::string number = args[1];
    if (!number.empty() && std::strchr("smhd", number.back())) number.pop_back();
    auto digits = [](const std::string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const size_t point = number.find('.');
    if (point == std::string::npos ? !digits(number)
                                   : !digits(number.substr(0, point)) || !digits(number.substr(point + 1)))
        return args;
    return std::vector<std::string>(args.begin() + 2, args.end());
}

}  // namespace

bool RunCached(const std::vector<std::string>& args, const ToolStreams& streams, int& status,
               const std::function<int()>& run) {
    const std::string root = StoreRoot();
    // The store prunes its own folder: never one the system or other users
    // keep things in.
    if (root.empty() || args.empty() || root[0] != '/' || IsSystemFolder(fs::path(root).lexically_normal())) {
        if (args.empty() || !std::getenv("OV_TOOL_CACHE_LOG")) return false;
        std::string spent;
        status = TimedRun(run, spent);
        LogCall("not kept: no store (" + spent + ")", args);
        return true;
    }
    const std::vector<std::string> call = BoundedCall(args);
    CallKey key;
    std::string why;
    if (!KeyOf(call, streams, key, why)) {
        status = TimedRun(run, why);
        LogCall("not kept: cannot follow (" + why + ")", args);
        return true;
    }
    const std::string entry = root + "/" + key.digest.substr(0, 2) + "/" + key.digest;
    if (Restore(entry, key, streams, status)) {
        LogCall("served", args);
        return true;
    }
    std::string spent;
    status = TimedRun(run, spent);
    LogCall((KeptStatus(call[0], status) ? Store(root, entry, key, streams, status)
                                         : "status " + std::to_string(status)) +
                " (" + spent + ")",
            args);
    return true;
}

}  // namespace toolcache
}  // namespace ovtest
