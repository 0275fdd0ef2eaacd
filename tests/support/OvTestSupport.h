#pragma once
// Shared helpers for the unit tests: where the real-world corpus lives, a
// private scratch folder that is removed when the test ends, and an
// environment variable set for one test, and the independent programs the
// tests compare against.
#include <set>
#include <string>
#include <vector>

namespace ovtest {

// Assigns `value` to itself, through a reference as code that does so by
// accident would: a test of self-assignment says so in one word, and the
// compiler does not take it for a slip.
template <class T>
void AssignToItself(T& value) {
    const T& same = value;
    value = same;
}

// Folder of real PDF files, or an empty string when it is not on this machine.
std::string CorpusDir();
// The PDF files of the corpus, sorted by path; none when it is absent.
std::vector<std::string> CorpusPdfFiles();

// A file of the source tree, named from the project's root (a test's own
// scripts and fixtures): __FILE__ names files from the root, not from where
// the tests run.
std::string SourceFile(const std::string& fromRoot);

// A fresh folder (mode 0700) for one test; removed with its contents by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return fPath; }
    std::string File(const std::string& name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

// Sets an environment variable; the destructor puts back its old value, or
// unsets it when it had none.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* fName;
    bool fHad;
    std::string fOld;
};

// A font configuration of the test's own while it lives: FONTCONFIG_FILE
// names a configuration that lists only the given font folders (and the
// configuration files given, read in order) and keeps its cache in a
// scratch folder, so that which fonts are installed does not depend on the
// machine. (The engine's catalogue of installed fonts reads the
// configuration when it scans: a test registers a new catalogue.)
class OwnFontConfig {
public:
    explicit OwnFontConfig(const std::vector<std::string>& folders, const std::vector<std::string>& includes = {});
    OwnFontConfig(const OwnFontConfig&) = delete;
    OwnFontConfig& operator=(const OwnFontConfig&) = delete;
    const std::string& File() const { return fFile; }

private:
    ScratchDir fScratch;
    std::string fFile;
    ScopedEnv fEnv;
};

// The folders of the fonts the project's install script installs: the URW
// base 35 (OpenType and Type 1) and DejaVu.
const std::vector<std::string>& ProjectFontFolders();

// The program of that name: the name itself when it holds a "/", otherwise
// the first in the folders of PATH; empty when it is not there or cannot be
// run.
std::string FindTool(const std::string& name);
inline bool HaveTool(const std::string& name) { return !FindTool(name).empty(); }

// Where a program's standard streams go.
struct ToolStreams {
    // Standard input from this file; /dev/null when empty.
    std::string input;
    // Standard output into this file (created or emptied, mode 0600);
    // discarded when empty.
    std::string output;
    // Standard error along with the output; discarded otherwise.
    bool errorsToOutput = false;
};

// Runs a program (looked up in PATH unless its name holds a "/") with an
// argument vector, never through a shell. Its exit status, or -1 when it
// could not run or did not exit normally.
int RunTool(const std::vector<std::string>& args, const ToolStreams& streams = ToolStreams());
// The same with the standard output into `output`.
int RunToolCapture(const std::vector<std::string>& args, std::string& output);

// The whole file, or an empty string when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Whether both files hold the same bytes (one that cannot be read holds
// none), compared a piece at a time: renders of many megabytes read whole
// cost the sanitizers fresh pages for every copy.
bool SameFileBytes(const std::string& a, const std::string& b);

// A file's bytes and time stamp, to show that a run left it as it was.
struct FileState {
    std::string bytes;
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileState& o) const {
        return bytes == o.bytes && seconds == o.seconds && nanoseconds == o.nanoseconds;
    }
    bool operator!=(const FileState& o) const { return !(*this == o); }
};
FileState StateOf(const std::string& path);

// The plate names Ghostscript's separation device gives the first page of
// `pdf`, rendered into the folder `dir` (made when missing); none when it
// fails.
std::set<std::string> SeparationPlates(const std::string& pdf, const std::string& dir);

// The values transicc gives for one colour (`values` as its input line,
// such as "255 0 0") from the input to the output profile, relative
// colorimetric without black point compensation; `scratch` names a file
// the call may write (and the same name with ".out"). Empty when it fails.
std::vector<double> TransiccValues(const std::string& inputProfile, const std::string& outputProfile,
                                   const std::string& values, const std::string& scratch);

// The bytes as lower-case hexadecimal digits, two a byte.
std::string HexText(const std::string& bytes);

// A PDF file of the object bodies (object i+1 is bodies[i], object 1 the
// catalog) with a classic cross-reference table; `header` is its first
// line, `trailer` is added inside the trailer dictionary (an "/Info 5 0 R",
// say). Small damaged fixtures are written with it.
std::string PdfOfBodies(const std::vector<std::string>& bodies, const std::string& header = "%PDF-1.7",
                        const std::string& trailer = std::string());

}  // namespace ovtest
