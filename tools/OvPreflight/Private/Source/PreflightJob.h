#pragma once
// The system's main job without a user interface: start the engine,
// preflight one PDF file with a stored profile, write the run's PDF report
// and the listing of its items beside each other, print the run's summary
// and both paths, and stop the engine.
//
//     ovpreflight FILE [--profile P] [--out DIR]
//     ovpreflight --list-profiles
//
// P is the name of a shipped profile ("Document checks", the default, or
// one of the PDF/A and PDF/X profiles) or the path of a profile file; a
// name that is neither ends the job with exit 2 and the shipped names.
// "--list-profiles" prints each shipped name with its description.
//
// Exit codes: 0 a run without errors or failures, 1 a run with any (a check
// this build cannot perform counts as a failure), 2 no run: a usage error,
// a file the engine cannot open (unreadable, damaged beyond repair,
// password-locked), a bad or unknown profile, an output that would replace FILE, or any
// other failure, with its message on the error stream. A job that ends
// without a run, or fails after it, leaves neither report nor listing.
//
// FILE is opened read-only and never written. Progress ("page n of m")
// and the engine's start-up lines, when the start fails, go to the error
// stream; the summary, which names the profile, and the two paths to the
// output stream.
#include <iosfwd>
#include <string>

struct PreflightArguments {
    std::string file;
    // Empty: the default profile among the engine's resources; else a
    // shipped profile's name or a profile file's path.
    std::string profile;
    // Only the shipped profiles are listed; there is no file.
    bool listProfiles = false;
    // Empty: the current folder.
    std::string outputFolder;
};

// False, with a usage text in `problem`, for anything but the synopsis.
bool ParsePreflightArguments(int argc, const char* const* argv, PreflightArguments& out, std::string& problem);

// The shipped profiles, one a line: the name, two blanks at least, the
// description.
void ListShippedProfiles(std::ostream& out);

// The output files of a checked file in a folder: "<name> report.pdf" and
// "<name> items.tsv", <name> being the file's name without its extension.
std::string PreflightReportName(const std::string& file);
std::string PreflightListingName(const std::string& file);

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

// One file's job over a started engine; the exit code. The configuration's
// profile is replaced by the job's.
int PreflightFile(const PreflightArguments& arguments, std::ostream& out, std::ostream& err);
// The whole job: the engine started for this file alone; the exit code.
int RunPreflight(const PreflightArguments& arguments, std::ostream& out, std::ostream& err);
int PreflightMain(int argc, const char* const* argv);
