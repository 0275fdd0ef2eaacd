#pragma once
// The system's main job without a user interface: start the engine once,
// preflight each PDF file of the command line (and each PDF file of its
// folders) with a stored profile, write each run's PDF report and the
// listing of its items beside each other, print the runs' results and stop
// the engine.
//
//     ovpreflight [options] FILE|FOLDER...
//     ovpreflight [options] --fix OUT [--incremental] [--action-list A] FILE
//     ovpreflight [options] --certify OUT [--actions L]... FILE
//     ovpreflight --list-profiles | --list-action-lists | --help | --version
//
// The profile (--profile P) is the name of a shipped profile ("Document
// checks", the default, or one of the PDF/A and PDF/X profiles) or the path
// of a profile file; a name that is neither ends the job with exit 2 and
// the shipped names. The output folder (--out DIR, the current folder by
// default) and each file's outputs are checked before any run; a profile
// that cannot be read, an output folder that is missing, no folder or not
// writable end the whole job.
//
// Exit codes: 0 every file checked without errors or failures, 1 a file
// with any (a check this build cannot perform counts as a failure), 2 a
// usage error, a bad or unknown profile, an unusable output folder, or a
// file not checked: one the engine cannot open (unreadable, damaged beyond
// repair, locked by a password it was not given), an output that would
// replace a checked file or a folder, any other failure, with its message on
// the error stream. The worst of the files is the job's.
//
// A file's outputs replace earlier ones only when its run succeeds; a run
// that fails leaves no output of its own and every file it found. FILE is
// opened read-only and never written.
//
// With --fix OUT the run changes a private copy of FILE, opened for change:
// the profile's fixes, and with --action-list the stored action list (a
// shipped one's name or an action-list file's path) before them, and saves
// it to OUT, in full or with --incremental as an update appended to FILE's
// bytes. OUT is one more output of the run: checked as the others before
// it, put in place with them or not at all. A document that no fix changed
// is copied to OUT as it is; a fix that fails, or a save that fails, leaves
// no output and exits 2.
//
// With --certify OUT the run certifies a private copy of FILE: it begins
// the certify workflow with the run's profile as the certified profile (a
// certified FILE keeps its history and goes on with it), runs the action
// lists of --actions and the profile, records its result in the history
// and saves the copy incrementally to OUT with its new session. OUT is one
// more output, as with --fix; it may not be FILE. Progress and the engine's log lines
// (prefixed "ovpreflight: engine: ") go to the error stream; results to the
// output stream. A fix or certify run writes the engine's log lines to the
// application's log file instead (the error stream keeps them only when
// that file cannot be opened); its progress and the tool's messages stay on
// the error stream.
#include <iosfwd>
#include <ostream>
#include <string>
#include <vector>

#include "GcwUserMessage.h"

struct PreflightArguments {
    // The files and folders of the command line.
    std::vector<std::string> inputs;
    // The file of one job (PreflightFile); the only input when there is one.
    std::string file;
    // Empty: the default profile among the engine's resources; else a
    // shipped profile's name or a profile file's path.
    std::string profile;
    // Only the shipped profiles are listed; there is no file.
    bool listProfiles = false;
    // Only the shipped action lists are listed; there is no file.
    bool listActionLists = false;
    bool help = false;
    bool version = false;
    // Empty: the current folder.
    std::string outputFolder;
    // The password of encrypted files; else OV_PDF_PASSWORD's value.
    bool havePassword = false;
    std::string password;
    // The PDF files of sub-folders of a folder too.
    bool recurse = false;
    // No progress and no line per file: the summary and the errors.
    bool quiet = false;
    // "<name> items.json" as well.
    bool json = false;
    int jobs = 1;
    // Empty: the file is only checked. Else the path the changed copy of the
    // file is saved to.
    std::string fixOutput;
    // The copy saved as an update appended to the file's bytes.
    bool incremental = false;
    // Empty: none. Else a shipped action list's name or an action-list
    // file's path, run before the profile (which then runs only when named).
    std::string actionList;
    // "<name> annotated.pdf" as well: the annotated report, a copy of the
    // file (with --fix, of the fixed file) whose items are highlights.
    bool annotated = false;
    // Empty: the shipped annotated report layout. Else a layout file's path.
    std::string annotatedLayout;
    // Action-list files run with the profile (before it), in order.
    std::vector<std::string> actionFiles;
    // Empty: the file is not certified. Else the path the certified copy of
    // the file is saved to.
    std::string certifyOutput;
};

// False, with the problem and the synopsis in `problem`, for anything but
// the synopsis.
bool ParsePreflightArguments(int argc, const char* const* argv, PreflightArguments& out, std::string& problem);
// The help text: synopsis, options, exit codes.
std::string PreflightHelp();

// The shipped profiles, one a line: the name, two blanks at least, the
// description.
void ListShippedProfiles(std::ostream& out);

// The shipped action lists that are installed in the resource folder
// "DefaultActionLists", in the order they are shipped. The engine must be
// started.
struct PreflightActionList {
    std::string name;
    std::string description;
    std::string path;
};
std::vector<PreflightActionList> InstalledActionLists();
// The shipped action lists, one a line, as the profiles are listed.
void ListShippedActionLists(std::ostream& out);

// The output files of a checked file in a folder: "<name> report.pdf",
// "<name> items.tsv", "<name> items.json" and "<name> annotated.pdf",
// <name> being the file's name without its extension.
std::string PreflightReportName(const std::string& file);
std::string PreflightListingName(const std::string& file);
std::string PreflightJsonName(const std::string& file);
std::string PreflightAnnotatedName(const std::string& file);

// The files of the command line's inputs, in order: a file as it is, a
// folder's files ending in ".pdf" (any case) sorted by name, with
// `recurse` those of its sub-folders after its own. An input that does not
// exist, or a folder without any, is an entry with its problem.
struct PreflightInput {
    std::string path;
    std::string problem;
};
std::vector<PreflightInput> ExpandPreflightInputs(const std::vector<std::string>& inputs, bool recurse);

// How a batch's files ended, by exit code.
struct PreflightCounts {
    int clean = 0;
    int findings = 0;
    int notChecked = 0;
    void Add(int exitCode);
    // The worst: 2 over 1 over 0.
    int ExitCode() const;
};
// "N files: A without errors, B with errors or failures, C not checked".
std::string PreflightSummaryLine(const PreflightCounts& counts);

// The engine started as the application starts it (user preferences, the
// error log, the engine's layers), for one job or many; stopped in reverse
// order when it goes. Throws when the library does not start, after showing
// the start-up's lines on `err`.
class PreflightEngine {
public:
    explicit PreflightEngine(std::ostream& err);
    ~PreflightEngine();
    PreflightEngine(const PreflightEngine&) = delete;
    PreflightEngine& operator=(const PreflightEngine&) = delete;

private:
    void Stop();
    bool fStopped = false;
};

// What the certify workflow has to tell the user while a run lives (a
// signature that could not be made at a certified save, a signature field
// that could not be added or removed): "ovpreflight: <title>: <text>" on
// the job's error stream.
class PreflightWorkflowMessages : public GcwUserMessage {
public:
    explicit PreflightWorkflowMessages(std::ostream& err) : fErr(err) {}
    void Show(const GString& title, const GString& text) override;

private:
    std::ostream& fErr;
};

// One file's job (arguments.file) over a started engine, its results as
// for a single file; the exit code. The configuration's profile is
// replaced by the job's.
int PreflightFile(const PreflightArguments& arguments, std::ostream& out, std::ostream& err);
// The whole job of the arguments' inputs, the engine started for it; the
// exit code.
int RunPreflight(const PreflightArguments& arguments, std::ostream& out, std::ostream& err);
int PreflightMain(int argc, const char* const* argv);
