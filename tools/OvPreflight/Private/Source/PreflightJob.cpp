#include "PreflightJob.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "EngineLayers.h"
#include "ErrorLog.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GDCException.h"
#include "GException.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GPrReportQuery.h"
#include "GPrReportStatsGenerator.h"
#include "GPrVarnetWFParams.h"
#include "GSpecialFolder.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GmProfile.h"
#include "GrRDBHolder.h"
#include "ItemListing.h"
#include "LibraryResources.h"
#include "PageProgress.h"
#include "Preferences.h"
#include "ReportItemCounts.h"

namespace {

constexpr int kPjClean = 0;
constexpr int kPjFindings = 1;
constexpr int kPjNoRun = 2;
constexpr int32_t kPjProfileUnreadable = 3204;
const char kPjUsage[] =
    "usage: ovpreflight FILE [--profile P] [--out DIR]\n"
    "       ovpreflight --list-profiles";

// The job's own failures, told the user as they are.
class PjFailure : public std::exception {
public:
    explicit PjFailure(std::string text) : fText(std::move(text)) {}
    const char* what() const noexcept override { return fText.c_str(); }

private:
    std::string fText;
};

std::string PjUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

GPathName PjPath(const std::string& utf8) {
    GPathName path;
    path.SetFromPlatform(GString(utf8.c_str(), GUTF8Encoding::Instance()));
    return path;
}

std::string PjLeaf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path made absolute against the current folder, without resolving
// links: the engine opens what the user named.
std::string PjAbsolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) throw PjFailure("The current folder cannot be read");
    return std::string(here) + "/" + path;
}

// The real path of an existing file or folder, or empty.
std::string PjReal(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string out(resolved);
    free(resolved);
    return out;
}

bool PjSameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The text of an engine exception: its message in the current language
// (for the library's codes of configuration problems, the run's message of
// the problem), else its number.
std::string PjEngineMessage(const GException& e) {
    std::string text = PjUTF8(e.GetFullMessageText());
    if (const auto* library = dynamic_cast<const GDCException*>(&e)) {
        const int32_t message = GPrInterface::MessageOfProblem(library->GetCode());
        if (text.empty() && message != GPrInterface::kMessageConfigurationProblem)
            text = PjUTF8(GStringTable::GetString(message));
        if (text.empty()) text = "engine library error";
        return text + " (" + std::to_string(library->GetCode()) + ")";
    }
    if (text.empty()) text = "engine error " + std::to_string(e.GetID());
    return text;
}

// The process's file-creation mask (read once: reading it means setting it).
mode_t PjUserFileMask() {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return mask;
}

// A new, empty file beside `final`, hidden, of the user only; removed again
// unless kept.
class PjPartFile {
public:
    explicit PjPartFile(const std::string& final) : fFinal(final) {
        const size_t slash = final.find_last_of('/');
        std::string name = final.substr(0, slash + 1) + "." + final.substr(slash + 1) + ".XXXXXX";
        const int fd = mkstemp(&name[0]);
        if (fd < 0) throw PjFailure("Cannot write in the output folder: " + std::string(std::strerror(errno)));
        close(fd);
        fPath = name;
    }
    ~PjPartFile() {
        if (!fPath.empty()) unlink(fPath.c_str());
    }
    PjPartFile(const PjPartFile&) = delete;
    PjPartFile& operator=(const PjPartFile&) = delete;

    const std::string& GetPath() const { return fPath; }
    // Renamed over the final path, readable as any file the user makes:
    // the private mode of the part file was only for the time it was unfinished.
    void Commit() {
        if (chmod(fPath.c_str(), 0666 & ~PjUserFileMask()) != 0 || rename(fPath.c_str(), fFinal.c_str()) != 0)
            throw PjFailure("Cannot write " + fFinal + ": " + std::string(std::strerror(errno)));
        fPath.clear();
    }

private:
    std::string fFinal;
    std::string fPath;
};

// The checked file, opened read-only; the open count this object took is
// given back when it goes.
class PjCheckedDocument {
public:
    explicit PjCheckedDocument(const std::string& path) : fDoc(PjPath(path), GBuffer(), 0) {
        try {
            fDocument.reset(new GODocument(fDoc, true));
            // A file without a catalog holds no document to check.
            GADict catalog;
            fDoc.GetCatalog(catalog);
        } catch (...) {
            fDocument.reset();
            fDoc.Close();
            throw;
        }
    }
    ~PjCheckedDocument() {
        fDocument.reset();
        try {
            fDoc.Close();
        } catch (...) {
        }
    }
    PjCheckedDocument(const PjCheckedDocument&) = delete;
    PjCheckedDocument& operator=(const PjCheckedDocument&) = delete;

    GODocument& Get() { return *fDocument; }

private:
    GADoc fDoc;
    std::unique_ptr<GODocument> fDocument;
};

// The page progress while a run lives; the centre gets none back.
class PjProgressScope {
public:
    PjProgressScope(std::ostream& err) {
        if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter())
            center->SetPageProgressor(new PageProgress(err, std::chrono::milliseconds(250)));
    }
    ~PjProgressScope() {
        if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter()) center->SetPageProgressor(nullptr);
    }
    PjProgressScope(const PjProgressScope&) = delete;
    PjProgressScope& operator=(const PjProgressScope&) = delete;
};

struct PjPaths {
    std::string file;
    std::string report;
    std::string listing;
};

PjPaths PjResolvePaths(const PreflightArguments& arguments) {
    PjPaths paths;
    paths.file = PjAbsolute(arguments.file);
    const std::string folder = PjReal(arguments.outputFolder.empty() ? "." : arguments.outputFolder);
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw PjFailure("The output folder does not exist: " + arguments.outputFolder);
    const std::string base = folder == "/" ? std::string() : folder;
    paths.report = base + "/" + PreflightReportName(arguments.file);
    paths.listing = base + "/" + PreflightListingName(arguments.file);
    // The checked file is never written: neither output may stand for it.
    const std::string real = PjReal(paths.file);
    for (const std::string* output : {&paths.report, &paths.listing}) {
        if (real.empty()) continue;
        if (PjReal(*output) == real || PjSameFile(*output, real))
            throw PjFailure("The output " + *output + " would replace the checked file");
    }
    return paths;
}

// The shipped profile of the job's profile argument: the default for none,
// the one of that name, else null for a path. A name that is neither a
// shipped one nor a profile file (an existing file, or a path ending in
// ".qvp", whose problem the engine then tells) ends the job with the names.
const OrShippedProfile* PjShippedProfile(const PreflightArguments& arguments) {
    if (arguments.profile.empty()) return FindShippedProfile(kOrDefaultProfileName);
    if (const OrShippedProfile* shipped = FindShippedProfile(arguments.profile)) return shipped;
    const std::string& p = arguments.profile;
    struct stat st;
    const bool qvp = p.size() > 4 && p.compare(p.size() - 4, 4, ".qvp") == 0;
    if (qvp || stat(p.c_str(), &st) == 0) return nullptr;
    std::ostringstream text;
    text << "no profile file and no shipped profile is named \"" << p << "\"; the shipped profiles are:";
    size_t count = 0;
    const OrShippedProfile* profiles = ShippedProfiles(count);
    for (size_t i = 0; i < count; ++i) text << "\n  " << profiles[i].name;
    throw PjFailure(text.str());
}

GPathName PjProfilePath(const PreflightArguments& arguments) {
    const OrShippedProfile* shipped = PjShippedProfile(arguments);
    if (!shipped) return PjPath(PjAbsolute(arguments.profile));
    GPathName path(kSpecialFolderResources);
    path.AppendText(GString(kOrProfileFolder));
    path.AppendText(GString(shipped->file));
    return path;
}

// The name the outputs give the profile: its own, or its file's for a
// profile without one.
std::string PjProfileName(GPrConfig& config, const GPathName& path) {
    GString name;
    if (GmProfile* profile = config.GetProfile()) profile->GetName(name);
    return name.IsEmpty() ? PjUTF8(path.GetLeafName()) : PjUTF8(name);
}

int PjRunJob(const PreflightArguments& arguments, const PjPaths& paths, std::ostream& out, std::ostream& err) {
    GPrInterface& library = *GetLibraryInterface();
    GPrConfig& config = *GetActiveConfig();
    const GPathName profilePath = PjProfilePath(arguments);
    if (!config.SetProfileFile(profilePath)) throw GDCException(kPjProfileUnreadable);
    // The next job of the same engine starts without this one's profile.
    struct ProfileScope {
        GPrConfig& config;
        ~ProfileScope() {
            try {
                config.ClearProfile();
            } catch (...) {
            }
        }
    } profileScope{config};
    const std::string profileName = PjProfileName(config, profilePath);
    config.SetVarnetWFParams(GAutoPtr<GPrVarnetWFParams>(new GPrVarnetWFParams()));

    std::unique_ptr<PjCheckedDocument> checked;
    try {
        checked.reset(new PjCheckedDocument(paths.file));
    } catch (const GException& e) {
        const std::string message = PjEngineMessage(e);
        throw PjFailure(message.compare(0, paths.file.size(), paths.file) == 0 ? message
                                                                                : paths.file + ": " + message);
    }
    GODocument& document = checked->Get();
    GPrProcessInfo info;
    info.SetDocument(&document);
    {
        PjProgressScope progress(err);
        library.Process(info);
    }
    GAutoPtr<GrRDBHolder> store = info.TakeReportStore();
    if (!store.Get()) throw PjFailure("The run gave no report");

    PjPartFile report(paths.report);
    PjPartFile listing(paths.listing);
    GPrCreateReportDocumentV2 request;
    request.SetReportKind(GPrCreateReportDocumentV2::kKindReportGenerator);
    request.SetReportStore(store.Get());
    request.SetDocument(&document);
    request.SetOutputPath(PjPath(report.GetPath()));
    request.SetProfile(config.GetProfile());
    // Links to the checked file are made relative to where the report ends.
    request.SetExtraPath2(PjPath(paths.report));
    library.CreateReportDocument(request);
    {
        GAutoPtr<GPrReportQuery> query = library.CreateReportQueryV2(store.Get(), &document);
        std::ofstream stream(listing.GetPath(), std::ios::binary | std::ios::trunc);
        WriteItemListing(*query.Get(), profileName, stream);
        stream.close();
        if (!stream) throw PjFailure("Cannot write " + paths.listing);
    }
    GPrReportStatsGenerator stats(store.Get());
    stats.Run();
    GString summary;
    stats.AppendSummaryText(summary);
    const ReportItemCounts& counts = stats.GetCounts();

    report.Commit();
    try {
        listing.Commit();
    } catch (...) {
        unlink(paths.report.c_str());
        throw;
    }
    out << "Profile \"" << profileName << "\": " << PjUTF8(summary) << "\n"
        << paths.report << "\n"
        << paths.listing << std::endl;
    const bool findings = counts.errors + counts.criticalFailures + counts.nonCriticalFailures > 0;
    return findings ? kPjFindings : kPjClean;
}

// The engine's texts go with its shut-down: its messages are taken while it
// is up.
int PjRunFile(const PreflightArguments& arguments, std::ostream& out, std::ostream& err) {
    const PjPaths paths = PjResolvePaths(arguments);
    try {
        return PjRunJob(arguments, paths, out, err);
    } catch (const GException& e) {
        throw PjFailure(PjEngineMessage(e));
    }
}

// Any failure as its message and exit 2.
template <class F>
int PjGuarded(std::ostream& err, F job) {
    try {
        return job();
    } catch (const GException& e) {
        err << "ovpreflight: " << PjEngineMessage(e) << std::endl;
    } catch (const std::exception& e) {
        err << "ovpreflight: " << e.what() << std::endl;
    } catch (...) {
        err << "ovpreflight: an unknown failure ended the job" << std::endl;
    }
    return kPjNoRun;
}

std::string PjStem(const std::string& file) {
    std::string leaf = PjLeaf(file);
    const size_t dot = leaf.find_last_of('.');
    if (dot != std::string::npos && dot > 0) leaf.erase(dot);
    return leaf;
}

}  // namespace

bool ParsePreflightArguments(int argc, const char* const* argv, PreflightArguments& out, std::string& problem) {
    out = PreflightArguments();
    problem.clear();
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list-profiles") {
            // Alone: it runs nothing.
            if (argc != 2) {
                problem = "--list-profiles takes no file and no other option\n" + std::string(kPjUsage);
                return false;
            }
            out.listProfiles = true;
            return true;
        }
        if (arg == "--profile" || arg == "--out") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                problem = arg + " needs a value\n" + kPjUsage;
                return false;
            }
            (arg == "--profile" ? out.profile : out.outputFolder) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            problem = "unknown option " + arg + "\n" + kPjUsage;
            return false;
        } else if (!haveFile && !arg.empty()) {
            out.file = arg;
            haveFile = true;
        } else {
            problem = kPjUsage;
            return false;
        }
    }
    if (!haveFile) {
        problem = kPjUsage;
        return false;
    }
    return true;
}

void ListShippedProfiles(std::ostream& out) {
    size_t count = 0;
    const OrShippedProfile* profiles = ShippedProfiles(count);
    size_t width = 0;
    for (size_t i = 0; i < count; ++i) width = std::max(width, std::strlen(profiles[i].name));
    for (size_t i = 0; i < count; ++i)
        out << profiles[i].name << std::string(width + 2 - std::strlen(profiles[i].name), ' ')
            << profiles[i].description << "\n";
    out.flush();
}

std::string PreflightReportName(const std::string& file) { return PjStem(file) + " report.pdf"; }
std::string PreflightListingName(const std::string& file) { return PjStem(file) + " items.tsv"; }

PreflightEngine::PreflightEngine(std::ostream& err) {
    KvelSys::RegisterUserPreferences(new KvelSys::PreferencesBasic());
    ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(new ErrorLog::CerrErrorLogger()));
    std::ostringstream startLog;
    std::streambuf* old = std::cerr.rdbuf(startLog.rdbuf());
    try {
        InitializeEngineLayers();
    } catch (...) {
        std::cerr.rdbuf(old);
        Stop();
        throw;
    }
    std::cerr.rdbuf(old);
    if (!GetLibraryInterface() || !GetActiveConfig()) {
        err << startLog.str();
        Stop();
        throw PjFailure("The engine library did not start");
    }
}

PreflightEngine::~PreflightEngine() { Stop(); }

void PreflightEngine::Stop() {
    if (fStopped) return;
    fStopped = true;
    std::ostringstream stopLog;
    std::streambuf* old = std::cerr.rdbuf(stopLog.rdbuf());
    try {
        FinalizeEngineLayers();
    } catch (...) {
        // The jobs' results stand; the shut-down's failure is not theirs.
    }
    std::cerr.rdbuf(old);
    KvelSys::SaveAndReleaseAllPreferences();
    ErrorLog::releaseLogger();
}

int PreflightFile(const PreflightArguments& arguments, std::ostream& out, std::ostream& err) {
    return PjGuarded(err, [&] { return PjRunFile(arguments, out, err); });
}

int RunPreflight(const PreflightArguments& arguments, std::ostream& out, std::ostream& err) {
    return PjGuarded(err, [&] {
        // The outputs and the profile's name are checked before the engine
        // starts.
        PjResolvePaths(arguments);
        PjShippedProfile(arguments);
        PreflightEngine engine(err);
        return PjRunFile(arguments, out, err);
    });
}

int PreflightMain(int argc, const char* const* argv) {
    PreflightArguments arguments;
    std::string problem;
    if (!ParsePreflightArguments(argc, argv, arguments, problem)) {
        std::cerr << problem << std::endl;
        return kPjNoRun;
    }
    if (arguments.listProfiles) {
        ListShippedProfiles(std::cout);
        return std::cout ? kPjClean : kPjNoRun;
    }
    return RunPreflight(arguments, std::cout, std::cerr);
}
