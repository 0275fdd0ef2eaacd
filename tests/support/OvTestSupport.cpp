/*
 * Gives the tests their inputs, scratch space, external programs and file comparisons. Helpers
 * that need a program's answer go through RunTool, which offers the call to the tool cache first
 * and otherwise starts the program with SpawnTool. ScratchDir and ScopedEnv undo their work when
 * they are destroyed, and OwnFontConfig combines the two. Failures mostly come back as empty
 * results or -1, so callers must check for them.
 */
#include "OvTestSupport.h"

#include "OvToolCache.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace ovtest {

// An OV_CORPUS_DIR that is set but empty does not fall back to the default: it gives an empty
// result, as does a folder that does not exist.
std::string CorpusDir() {
    const char* env = std::getenv("OV_CORPUS_DIR");
    std::string dir = env ? env : OV_DEFAULT_CORPUS_DIR;
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return std::string();
    // Named without "..": the store of the programs' answers puts a
    // placeholder for a named file's folder into the call, and the default
    // folder is reached through the clone's own path, which would otherwise
    // make every call on a corpus file new in another clone.
    std::string normal = std::filesystem::absolute(dir, ec).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    // A path such as "/a/b/../corpus/" comes out as "/a/corpus"; if it cannot be made absolute,
    // the folder is returned as given.
    return ec ? dir : normal;
}

std::vector<std::string> CorpusPdfFiles() {
    std::vector<std::string> files;
    const std::string dir = CorpusDir();
    if (dir.empty()) return files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    }
    // Directory order is unspecified, so sorting keeps the order of the tests the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string SourceFile(const std::string& fromRoot) { return std::string(OV_SOURCE_DIR) + "/" + fromRoot; }

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    std::string templ = base + "/ovtest-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create scratch folder");
    chmod(templ.c_str(), 0700);
    fPath = templ;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(fPath, ec);
}

// Remembers whether the variable existed as well as its value, so that an unset variable is unset
// again and not left empty. Only the name's pointer is kept, so the name must outlive the object.
// Guards on the same variable must end in reverse order.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : fName(name) {
    const char* old = std::getenv(name);
    fHad = old != nullptr;
    if (old) fOld = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (fHad) {
        ::setenv(fName, fOld.c_str(), 1);
    } else {
        ::unsetenv(fName);
    }
}

namespace {

// Writes a configuration that lists just the given folders and includes, with its cache in the
// scratch folder, so cached font data stays apart from the user's. The stream closes on return,
// before anyone reads the file.
std::string OwnFontConfigFile(const ScratchDir& scratch, const std::vector<std::string>& folders,
                              const std::vector<std::string>& includes) {
    const std::string file = scratch.File("fonts.conf");
    std::ofstream out(file);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& folder : folders) out << "  <dir>" << folder << "</dir>\n";
    for (const std::string& file : includes) out << "  <include ignore_missing=\"yes\">" << file << "</include>\n";
    out << "  <cachedir>" << scratch.File("cache") << "</cachedir>\n</fontconfig>\n";
    return file;
}

}  // namespace

// fFile is built from fScratch and fEnv from fFile, so the class must declare them in that order;
// destruction then restores the variable before the folder goes.
OwnFontConfig::OwnFontConfig(const std::vector<std::string>& folders, const std::vector<std::string>& includes)
    : fFile(OwnFontConfigFile(fScratch, folders, includes)), fEnv("FONTCONFIG_FILE", fFile) {}

const std::vector<std::string>& ProjectFontFolders() {
    static const std::vector<std::string> folders = {"/usr/share/fonts/opentype/urw-base35",
                                                     "/usr/share/fonts/type1/urw-base35",
                                                     "/usr/share/fonts/truetype/dejavu"};
    return folders;
}

// A name with a slash is checked as it stands and never looked up in PATH. The result is empty
// when nothing executable is found.
std::string FindTool(const std::string& name) {
    if (name.empty()) return std::string();
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry would mean the current folder to a shell; here it is passed over.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

namespace {

// Runs the program and waits for it. Streams without a file name are tied to /dev/null, so a tool
// can neither wait for the terminal nor write on it. Returns the exit status, or -1 when the
// program could not be started or was ended by a signal.
int SpawnTool(const std::vector<std::string>& args, const ToolStreams& streams) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string input = streams.input.empty() ? "/dev/null" : streams.input;
    const std::string output = streams.output.empty() ? "/dev/null" : streams.output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order they were added, so descriptor 1 must already be the output
    // file when it is copied to 2.
    if (streams.errorsToOutput) {
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunTool(const std::vector<std::string>& args, const ToolStreams& streams) {
    if (args.empty()) return -1;
    int status = -1;
    // The lambda lets the cache run the program itself when it needs to. A true result means
    // status holds the answer; otherwise the program is started directly below.
    if (toolcache::RunCached(args, streams, status, [&] { return SpawnTool(args, streams); })) return status;
    return SpawnTool(args, streams);
}

// The output is read before the scratch folder goes at the end of the function, and whatever the
// status is, so a failing tool's text is still available.
int RunToolCapture(const std::vector<std::string>& args, std::string& output) {
    output.clear();
    ScratchDir scratch;
    ToolStreams streams;
    streams.output = scratch.File("out");
    const int status = RunTool(args, streams);
    output = ReadFileBytes(streams.output);
    return status;
}

std::string ReadFileBytes(const std::string& path) {
    // One read of the whole file: the tests read renders and tool output of
    // many megabytes, and a character-by-character copy of them, unoptimised
    // under the sanitizers, took most of the corpus tests' time.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    // Opening with ate puts the position at the end, so tellg gives the size.
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::string();
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(&bytes[0], size);
    // Cuts the string to what was really read, in case the file shrank in between.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// A file that cannot be opened counts as having size 0, so it equals an empty or another missing
// file. Sizes are compared first, which spares reading files that must differ.
bool SameFileBytes(const std::string& a, const std::string& b) {
    std::ifstream inA(a, std::ios::binary | std::ios::ate), inB(b, std::ios::binary | std::ios::ate);
    const std::streamoff sizeA = inA ? std::max<std::streamoff>(inA.tellg(), 0) : 0;
    const std::streamoff sizeB = inB ? std::max<std::streamoff>(inB.tellg(), 0) : 0;
    if (sizeA != sizeB) return false;
    if (sizeA == 0) return true;
    inA.seekg(0);
    inB.seekg(0);
    constexpr size_t kPiece = 1 << 16;
    // The buffers are kept between calls on a thread to save allocating them each time. A file of
    // 150000 bytes is compared in pieces of 65536, 65536 and 18928.
    thread_local std::string pieceA(kPiece, '\0'), pieceB(kPiece, '\0');
    for (std::streamoff left = sizeA; left > 0;) {
        const std::streamsize n = static_cast<std::streamsize>(std::min<std::streamoff>(left, kPiece));
        if (!inA.read(&pieceA[0], n) || !inB.read(&pieceB[0], n)) return false;
        if (std::memcmp(pieceA.data(), pieceB.data(), static_cast<size_t>(n)) != 0) return false;
        left -= n;
    }
    return true;
}

// Pairs the modification time with the contents, so that rewriting a file with the same bytes can
// still be noticed. A missing file keeps the default times and has empty bytes.
FileState StateOf(const std::string& path) {
    FileState state;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        state.seconds = st.st_mtim.tv_sec;
        state.nanoseconds = st.st_mtim.tv_nsec;
    }
    state.bytes = ReadFileBytes(path);
    return state;
}

std::string HexText(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    // The unsigned type is needed: a negative char would give a negative index. Byte 0x0A becomes
    // "0a".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Renders the first page to separations and takes the plate names from the file names. Ten dots
// per inch are enough, since the pixels are not looked at. Every entry in the folder is read, so
// it should hold no plates from an earlier call.
std::set<std::string> SeparationPlates(const std::string& pdf, const std::string& dir) {
    std::set<std::string> plates;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    if (RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r10", "-dFirstPage=1",
                 "-dLastPage=1", "-o", dir + "/p.tif", pdf}) != 0)
        return plates;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
        const std::string leaf = entry.path().filename().string();
        // The first opening and the last closing parenthesis are used, so "p(Spot (1)).tif" gives
        // "Spot (1)". The composite "p.tif" has none and is left out.
        const size_t open = leaf.find('('), close = leaf.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            plates.insert(leaf.substr(open + 1, close - open - 1));
    }
    return plates;
}

std::vector<double> TransiccValues(const std::string& inputProfile, const std::string& outputProfile,
                                   const std::string& values, const std::string& scratch) {
    {
        // The inner block closes the file, so the values are on disk before the tool reads them.
        std::ofstream input(scratch);
        input << values << "\n";
    }
    ToolStreams streams;
    streams.input = scratch;
    streams.output = scratch + ".out";
    if (RunTool({"transicc", "-t1", "-n", "-i", inputProfile, "-o", outputProfile}, streams) != 0) return {};
    std::istringstream lines(ReadFileBytes(streams.output));
    std::string line, last;
    // Keeps only the last line that is not blank, so anything printed before the result is
    // ignored.
    while (std::getline(lines, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    std::istringstream numbers(last);
    std::vector<double> out;
    // Stops at the first text that is not a number; an empty output gives an empty result.
    for (double v; numbers >> v;) out.push_back(v);
    return out;
}

// Builds a PDF around the given object bodies, numbered from 1. The first body must be the
// catalog, because the trailer names object 1 as the root. The extra trailer text goes inside the
// dictionary.
std::string PdfOfBodies(const std::vector<std::string>& bodies, const std::string& header, const std::string& trailer) {
    std::string out = header + "\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is written, since the table needs the offset of its first byte.
        // With the header "%PDF-1.4" the first object starts at 8 + 7 = 15.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // Each table entry must be exactly 20 bytes, which the space before the newline completes:
        // 10 + 1 + 5 + 1 + 1 + 2.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    // The size is one more than the number of bodies because the free entry for object 0 counts.
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R" +
           (trailer.empty() ? std::string() : " " + trailer) + " >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return out;
}

}  // namespace ovtest
