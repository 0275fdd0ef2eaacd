#include "PreflightJob.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "EngineLayers.h"
#include "EngineLogPrefix.h"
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
#include "GADocSaveParams.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GCColorManipulation.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwSession.h"
#include "GcwSessionManager.h"
#include "GcwUserMessage.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GrCertifiedVudurudizInfo.h"
#include "ReportCertifyStatus.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GrAnnotatedReportSettings.h"
#include "GrAnnotatedReportTool.h"
#include "GrRDBHolder.h"
#include "ItemListing.h"
#include "LibraryResources.h"
#include "PageProgress.h"
#include "Preferences.h"
#include "ReportItemCounts.h"
#include "SignalCleanup.h"

namespace {

constexpr int kPjClean = 0;
constexpr int kPjFindings = 1;
constexpr int kPjNoRun = 2;
// The engine's "Unknown Encryption password" and its AES-256 refusals.
constexpr int32_t kPjWrongPassword = 1000123;
constexpr int32_t kPjAES256Revision5 = 1000302;
constexpr int32_t kPjAES256Revision6 = 1000303;
// The library's refusals of a report: no report written, changes not saved.
constexpr int32_t kPjNoReportWritten = 3402;
constexpr int32_t kPjUnsavedChanges = 2220;
const char kPjPasswordVariable[] = "OV_PDF_PASSWORD";
const char kPjSynopsis[] =
    "usage: ovpreflight [options] FILE|FOLDER...\n"
    "       ovpreflight [options] --fix OUT [--incremental] [--action-list A] FILE\n"
    "       ovpreflight [options] --certify OUT [--actions L]... FILE\n"
    "       ovpreflight --list-profiles | --list-action-lists | --help | --version";
// The folder of the shipped action lists among the resources, and the
// extension of action-list files.
const char kPjActionListExtension[] = ".kxl";
// The shipped layout of the annotated report among the resources.
const char kPjAnnotatedLayout[] = "ReportTemplates/WayholdLibrary/Default/AnnotatedReportDefault.prefs";
// The texts of the session states 0 to 3.
constexpr int32_t kPjSessionStateText = 1201080;
// The listings' category of fixes.
constexpr int32_t kPjFixCategory = GPrReportQuery::kFix;
// The hidden names beside an output (".NAME.XXXXXX", ".NAME.old.XXXXXX")
// are this much longer than the output's name.
constexpr size_t kPjHiddenNameExtra = 12;

// The job's own failures, told the user as they are.
class PjFailure : public std::exception {
public:
    explicit PjFailure(std::string text) : fText(std::move(text)) {}
    const char* what() const noexcept override { return fText.c_str(); }

private:
    std::string fText;
};

// A profile that cannot be read ends the whole job: no file can run.
class PjProfileFailure : public PjFailure {
public:
    using PjFailure::PjFailure;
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

std::string PjErrno() { return std::strerror(errno); }

std::string PjStem(const std::string& file) {
    std::string leaf = PjLeaf(file);
    const size_t dot = leaf.find_last_of('.');
    if (dot != std::string::npos && dot > 0) leaf.erase(dot);
    return leaf;
}

// The bytes of `from` as the whole of `to` (which may exist).
void PjCopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw PjFailure("Cannot read " + from + ": " + PjErrno());
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) throw PjFailure("Cannot write " + to + ": " + PjErrno());
    // (Inserting an empty stream buffer would fail the stream.)
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) out.write(buffer, in.gcount());
    out.close();
    if (!out || in.bad()) throw PjFailure("Cannot copy " + from + " to " + to);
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

// A hidden file beside `final` (".NAME" + `suffix` + ".XXXXXX"), new and
// empty, registered for removal on a stop.
std::string PjHiddenFile(const std::string& final, const std::string& suffix) {
    const size_t slash = final.find_last_of('/');
    const std::string name = SignalCleanup::MakeFile(final.substr(0, slash + 1) + "." + final.substr(slash + 1) +
                                                     suffix + ".XXXXXX");
    if (name.empty())
        throw PjFailure("Cannot write in the output folder " + final.substr(0, slash) + ": " + PjErrno());
    return name;
}

void PjRemoveHidden(std::string& path) {
    if (path.empty()) return;
    unlink(path.c_str());
    SignalCleanup::Forget(path);
    path.clear();
}

// A run's outputs, each first written to a hidden file of the user only
// beside it. Commit puts them all in place or none: an output that stood
// there before comes back when a later one cannot be put in place, and an
// unfinished file is removed when the object goes.
class PjOutputs {
public:
    explicit PjOutputs(const std::vector<std::string>& finals) {
        try {
            for (const std::string& final : finals) {
                fEntries.push_back(Entry{final, std::string(), std::string()});
                fEntries.back().part = PjHiddenFile(final, std::string());
            }
        } catch (...) {
            RemoveUnfinished();
            throw;
        }
    }
    ~PjOutputs() { RemoveUnfinished(); }
    PjOutputs(const PjOutputs&) = delete;
    PjOutputs& operator=(const PjOutputs&) = delete;

    const std::string& GetPart(size_t i) const { return fEntries[i].part; }

    // The outputs readable as any file the user makes: the private mode of
    // the part files was only for the time they were unfinished.
    void Commit() {
        for (Entry& entry : fEntries)
            if (chmod(entry.part.c_str(), 0666 & ~PjUserFileMask()) != 0)
                throw PjFailure("Cannot write " + entry.final + ": " + PjErrno());
        for (size_t i = 0; i < fEntries.size(); ++i) {
            Entry& entry = fEntries[i];
            struct stat st;
            if (lstat(entry.final.c_str(), &st) == 0) {
                // A second name for what stands there, to put it back with.
                entry.backup = PjHiddenFile(entry.final, ".old");
                unlink(entry.backup.c_str());
                if (link(entry.final.c_str(), entry.backup.c_str()) != 0) {
                    SignalCleanup::Forget(entry.backup);
                    entry.backup.clear();
                }
            }
            if (rename(entry.part.c_str(), entry.final.c_str()) != 0) {
                const std::string why = PjErrno();
                PjRemoveHidden(entry.backup);
                for (size_t j = 0; j < i; ++j) Restore(fEntries[j]);
                throw PjFailure("Cannot write " + entry.final + ": " + why);
            }
            SignalCleanup::Forget(entry.part);
            entry.part.clear();
            entry.placed = true;
        }
        for (Entry& entry : fEntries) PjRemoveHidden(entry.backup);
    }

private:
    struct Entry {
        std::string final;
        std::string part;
        std::string backup;
        bool placed = false;
    };

    void RemoveUnfinished() {
        for (Entry& entry : fEntries) {
            PjRemoveHidden(entry.part);
            PjRemoveHidden(entry.backup);
        }
    }

    // What stood there before comes back; an output that is new goes.
    static void Restore(Entry& entry) {
        if (!entry.placed) return;
        if (!entry.backup.empty()) {
            if (rename(entry.backup.c_str(), entry.final.c_str()) == 0) {
                SignalCleanup::Forget(entry.backup);
                entry.backup.clear();
            }
        } else {
            unlink(entry.final.c_str());
        }
        entry.placed = false;
    }

    std::vector<Entry> fEntries;
};

// The checked file, opened read-only (or, for change, the private copy a
// fix run changes); the open count this object took is given back when it
// goes.
class PjCheckedDocument {
public:
    PjCheckedDocument(const std::string& path, const GBuffer& password, bool forChange)
        : fDoc(PjPath(path), password, forChange ? 1 : 0) {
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

// The progress of one file while its run and report live; none when quiet.
// The centre owns the progressor.
class PjProgressScope {
public:
    PjProgressScope(std::ostream& err, const std::string& name, bool show) {
        GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter();
        if (!show || !center) return;
        fProgress = new PageProgress(err, std::chrono::milliseconds(250), name, isatty(STDERR_FILENO) == 1);
        center->SetPageProgressor(fProgress);
    }
    ~PjProgressScope() {
        if (!fProgress) return;
        if (GPrProgressCenter* center = GPrProgressCenter::GetProgressCenter()) center->SetPageProgressor(nullptr);
    }
    PjProgressScope(const PjProgressScope&) = delete;
    PjProgressScope& operator=(const PjProgressScope&) = delete;

    void ShowStage(const std::string& text) {
        if (fProgress) fProgress->ShowStage(text);
    }

private:
    PageProgress* fProgress = nullptr;
};

struct PjPaths {
    std::string file;
    std::string report;
    std::string listing;
    // Empty without --json.
    std::string json;
    // Empty without --fix: the changed copy's path, its folder real.
    std::string fixed;
    // Empty without --annotated.
    std::string annotated;
    // Empty without --certify: the certified copy's path, its folder real.
    std::string certified;
    // In this order: the indices of PjOutputs' parts.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> outputs = {report, listing};
        if (!json.empty()) outputs.push_back(json);
        if (!fixed.empty()) outputs.push_back(fixed);
        if (!certified.empty()) outputs.push_back(certified);
        if (!annotated.empty()) outputs.push_back(annotated);
        return outputs;
    }
    size_t JsonIndex() const { return 2; }
    size_t FixedIndex() const { return json.empty() ? 2 : 3; }
    size_t CertifiedIndex() const { return Outputs().size() - (annotated.empty() ? 1 : 2); }
    size_t AnnotatedIndex() const { return Outputs().size() - 1; }
};

// A folder for outputs, real, checked: it exists, is a folder and takes new
// files.
std::string PjWritableFolder(const std::string& named) {
    struct stat st;
    if (stat(named.c_str(), &st) != 0) {
        if (errno == ENOENT) throw PjFailure("The output folder " + named + " does not exist");
        throw PjFailure("The output folder " + named + " cannot be used: " + PjErrno());
    }
    if (!S_ISDIR(st.st_mode)) throw PjFailure("The output " + named + " is not a folder");
    const std::string folder = PjReal(named);
    if (folder.empty()) throw PjFailure("The output folder " + named + " cannot be used: " + PjErrno());
    const std::string base = folder == "/" ? std::string() : folder;
    std::string probe = SignalCleanup::MakeFile(base + "/.ovpreflight.XXXXXX");
    if (probe.empty()) throw PjFailure("Cannot write in the output folder " + folder + ": " + PjErrno());
    PjRemoveHidden(probe);
    return folder;
}

std::string PjOutputFolder(const PreflightArguments& arguments) {
    return PjWritableFolder(arguments.outputFolder.empty() ? "." : arguments.outputFolder);
}

// The fixed copy's path: its folder checked and made real, the name kept.
std::string PjFixedPath(const std::string& named) {
    const std::string absolute = PjAbsolute(named);
    const size_t slash = absolute.find_last_of('/');
    const std::string leaf = absolute.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") throw PjFailure("The output " + named + " is a folder, not a file");
    const std::string folder = PjWritableFolder(slash == 0 ? "/" : absolute.substr(0, slash));
    return (folder == "/" ? std::string() : folder) + "/" + leaf;
}

// A file's outputs in the checked output folder; every problem that would
// stop them is found here, before the run: a name too long for the folder,
// an output that is a folder, or that would replace a checked file
// (`inputs`: the job's files, as device and inode).
PjPaths PjResolvePaths(const PreflightArguments& arguments, const std::string& file, const std::string& folder,
                       const std::set<std::pair<dev_t, ino_t>>& inputs) {
    PjPaths paths;
    paths.file = PjAbsolute(file);
    const std::string base = folder == "/" ? std::string() : folder;
    paths.report = base + "/" + PreflightReportName(file);
    paths.listing = base + "/" + PreflightListingName(file);
    if (arguments.json) paths.json = base + "/" + PreflightJsonName(file);
    if (arguments.annotated) paths.annotated = base + "/" + PreflightAnnotatedName(file);
    // A changed copy is no other output of its run.
    const auto copyPath = [&paths](const std::string& named) {
        const std::string copy = PjFixedPath(named);
        for (const std::string& other : {paths.report, paths.listing, paths.json, paths.annotated})
            if (!other.empty() && (copy == other || PjSameFile(copy, other)))
                throw PjFailure("The output " + copy + " is also the run's " +
                                (other == paths.report      ? "report"
                                 : other == paths.annotated ? "annotated report"
                                                            : "listing"));
        return copy;
    };
    if (!arguments.fixOutput.empty()) paths.fixed = copyPath(arguments.fixOutput);
    if (!arguments.certifyOutput.empty()) paths.certified = copyPath(arguments.certifyOutput);
    const std::string real = PjReal(paths.file);
    for (const std::string& output : paths.Outputs()) {
        const std::string leaf = PjLeaf(output);
        const std::string outputFolder = output.substr(0, output.find_last_of('/'));
        long nameMax = pathconf(outputFolder.empty() ? "/" : outputFolder.c_str(), _PC_NAME_MAX);
        if (nameMax <= 0) nameMax = 255;
        if (leaf.size() + kPjHiddenNameExtra > static_cast<size_t>(nameMax))
            throw PjFailure("The output name \"" + leaf + "\" is too long for the output folder " + outputFolder + " (" +
                            std::to_string(leaf.size()) + " bytes; at most " +
                            std::to_string(nameMax - static_cast<long>(kPjHiddenNameExtra)) + ")");
        struct stat st;
        if (stat(output.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) throw PjFailure("The output " + output + " is a folder; it is not replaced");
            // The checked files are never written: no output may stand for one.
            if ((!real.empty() && (PjReal(output) == real || PjSameFile(output, real))) ||
                inputs.count({st.st_dev, st.st_ino}))
                throw PjFailure("The output " + output + " would replace a checked file");
        }
    }
    return paths;
}

// The shipped profile of the job's profile argument: the default for none,
// the one of that name, else null for a path. A name that is neither a
// shipped one nor a profile file (an existing file, or a path ending in
// ".qvp", whose problem is told then) ends the job with the names.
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

// The stored files a job reads: profiles and action lists, each a
// container document.
struct PjStoredKind {
    // "profile", "action list".
    const char* word;
    // What a container holds that is none of this kind.
    const char* nothing;
};
const PjStoredKind kPjProfileKind = {"profile", "a PDF file that holds no preflight profile"};
const PjStoredKind kPjActionListKind = {"action list", "a PDF file that holds no action list"};

// What is wrong with a stored file that can be seen without the engine:
// missing, a folder, unreadable, empty, no PDF file (a container is one) or
// cut short of its end; empty when none of these.
std::string PjStoredFileProblem(const std::string& path, const PjStoredKind& kind) {
    const std::string lead = std::string("The ") + kind.word + " file " + path;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? lead + " does not exist" : lead + " cannot be read: " + PjErrno();
    if (S_ISDIR(st.st_mode)) return std::string("The ") + kind.word + " " + path + " is a folder, not a " + kind.word + " file";
    if (!S_ISREG(st.st_mode)) return lead + " is not a regular file";
    std::ifstream in(path, std::ios::binary);
    if (!in) return lead + " cannot be read: " + PjErrno();
    if (st.st_size == 0) return lead + " is empty";
    char start[5] = {};
    in.read(start, sizeof start);
    if (in.gcount() != 5 || std::string(start, 5) != "%PDF-")
        return lead + " is not a " + kind.word + " container (it is no PDF file)";
    const std::streamoff tail = std::min<std::streamoff>(st.st_size, 1024);
    in.seekg(-tail, std::ios::end);
    std::string end(static_cast<size_t>(tail), '\0');
    in.read(&end[0], tail);
    if (end.find("%%EOF") == std::string::npos) return lead + " is truncated (it has no end-of-file marker)";
    return std::string();
}

// Why the engine could not read a container that looked whole: encrypted,
// unopenable, or nothing of the kind in it.
std::string PjStoredEngineProblem(const std::string& path, const PjStoredKind& kind) {
    const std::string lead = std::string("The ") + kind.word + " file " + path;
    try {
        GADoc doc(PjPath(path), GBuffer(), 0);
        const bool encrypted = doc.IsEncrypted();
        doc.Close();
        return encrypted ? lead + " is encrypted" : lead + " is " + kind.nothing;
    } catch (const GException& e) {
        const int32_t id = e.GetID();
        if (id == kPjWrongPassword) return lead + " is encrypted with a password";
        std::string message = PjEngineMessage(e);
        if (message.compare(0, path.size() + 2, path + ": ") == 0) message.erase(0, path.size() + 2);
        if (id == kPjAES256Revision5 || id == kPjAES256Revision6) return lead + " is encrypted: " + message;
        return lead + " cannot be opened: " + message;
    }
}

std::string PjPlatform(const GPathName& path) { return PjUTF8(path.GetPlatformString()); }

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

GBuffer PjPassword(const PreflightArguments& arguments) {
    if (arguments.havePassword)
        return GBuffer(arguments.password.data(), static_cast<int32_t>(arguments.password.size()));
    const char* value = std::getenv(kPjPasswordVariable);
    return value ? GBuffer(value, static_cast<int32_t>(std::strlen(value))) : GBuffer();
}

// The engine's temporary files of this job, all in a folder of its own:
// TMPDIR names a new private folder while the engine runs, so that a stop
// removes them all, and nothing of another process's. Removed with what it
// holds when it goes.
class PjPrivateTemp {
public:
    PjPrivateTemp() {
        const char* old = std::getenv("TMPDIR");
        fHadOld = old != nullptr;
        if (old) fOld = old;
        // As the engine takes it: an absolute TMPDIR, else /tmp.
        const std::string base = old && old[0] == '/' ? fOld : std::string("/tmp");
        std::string folder = base + "/ovpreflight-XXXXXX";
        if (!mkdtemp(&folder[0])) throw PjFailure("Cannot make a temporary folder in " + base + ": " + PjErrno());
        fPath = folder;
        SignalCleanup::SetFolder(fPath);
        setenv("TMPDIR", fPath.c_str(), 1);
    }
    ~PjPrivateTemp() {
        if (fHadOld) setenv("TMPDIR", fOld.c_str(), 1);
        else unsetenv("TMPDIR");
        SignalCleanup::SetFolder(std::string());
        SignalCleanup::RemoveTree(fPath);
    }
    PjPrivateTemp(const PjPrivateTemp&) = delete;
    PjPrivateTemp& operator=(const PjPrivateTemp&) = delete;

private:
    std::string fOld;
    bool fHadOld = false;
    std::string fPath;
};

// What a file's run gave.
struct PjResult {
    int exitCode = kPjNoRun;
    // "Profile "NAME": SUMMARY".
    std::string summary;
    // A fix run's line on what it saved; empty otherwise.
    std::string fixes;
    // A certify run's line per session of the saved copy.
    std::vector<std::string> sessions;
};

// Whether the action-list argument names a file: an existing one, or a
// path ending in ".kxl" (whose problem is told then).
bool PjActionListIsPath(const std::string& named) {
    const size_t n = std::strlen(kPjActionListExtension);
    struct stat st;
    return (named.size() > n && named.compare(named.size() - n, n, kPjActionListExtension) == 0) ||
           stat(named.c_str(), &st) == 0;
}

// The action list's file: the path given, or the shipped one of that name;
// a name that is neither ends the job with the shipped names.
std::string PjActionListPath(const PreflightArguments& arguments) {
    if (PjActionListIsPath(arguments.actionList)) return PjAbsolute(arguments.actionList);
    const std::vector<PreflightActionList> shipped = InstalledActionLists();
    for (const PreflightActionList& list : shipped)
        if (list.name == arguments.actionList) return list.path;
    std::ostringstream text;
    text << "no action-list file and no shipped action list is named \"" << arguments.actionList
         << "\"; the shipped action lists are:";
    for (const PreflightActionList& list : shipped) text << "\n  " << list.name;
    if (shipped.empty()) text << " none";
    throw PjProfileFailure(text.str());
}

// The action list of `listPath` added to the run; one that cannot be read
// ends the whole job.
void PjAddActionList(GPrConfig& config, const std::string& listPath) {
    if (config.AddActionListFile(PjPath(listPath))) return;
    std::string problem = PjStoredFileProblem(listPath, kPjActionListKind);
    if (problem.empty()) problem = PjStoredEngineProblem(listPath, kPjActionListKind);
    throw PjProfileFailure(problem);
}

// The name the outputs give an action list: its own, or its file's.
std::string PjActionListName(const std::string& path) {
    GmActionListFile file(PjPath(path), false);
    GString name;
    if (file.IsValid() && file.GetActionList()) file.GetActionList()->GetName(name);
    return name.IsEmpty() ? PjStem(path) : PjUTF8(name);
}

// A private copy of the checked file, under its name, in a folder of its
// own in the job's temporary folder; removed when it goes.
class PjWorkingCopy {
public:
    explicit PjWorkingCopy(const std::string& file) {
        const char* temp = std::getenv("TMPDIR");
        std::string folder = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/fix-XXXXXX";
        if (!mkdtemp(&folder[0])) throw PjFailure("Cannot make a working copy of " + file + ": " + PjErrno());
        fFolder = folder;
        fPath = fFolder + "/" + PjLeaf(file);
        PjCopyFile(file, fPath);
    }
    ~PjWorkingCopy() { SignalCleanup::RemoveTree(fFolder); }
    PjWorkingCopy(const PjWorkingCopy&) = delete;
    PjWorkingCopy& operator=(const PjWorkingCopy&) = delete;

    const std::string& GetPath() const { return fPath; }

private:
    std::string fFolder;
    std::string fPath;
};

// The fix run's line: what the fixes did and how the copy was saved.
// `fixesRan`: the run had fixes (an action list, or a profile with its
// fixes on).
std::string PjFixLine(const std::vector<ListedItem>& items, bool fixesRan, bool changed, bool incremental) {
    int32_t fixes = 0, instances = 0;
    for (const ListedItem& item : items) {
        if (item.category != kPjFixCategory) continue;
        ++fixes;
        instances += item.count;
    }
    if (!fixesRan) return "No fix ran (the profile's fixes are off): the output is the file as it was";
    if (!changed) return "No fix changed the document: the output is the file as it was";
    const std::string saved = incremental ? "as an incremental update" : "in full";
    if (fixes == 0) return "Fixed: the fixes changed the document without logging it, saved " + saved;
    return "Fixed: " + std::to_string(fixes) + (fixes == 1 ? " fix" : " fixes") + " applied (" +
           std::to_string(instances) + (instances == 1 ? " change" : " changes") + "), saved " + saved;
}

// The annotated report's layout: the one named, else the shipped one. A
// file that is no annotated report layout ends the whole job.
GPathName PjAnnotatedLayout(const PreflightArguments& arguments) {
    const std::string path = arguments.annotatedLayout.empty()
                                 ? PjPlatform(GPathName(kSpecialFolderResources)) + "/" + kPjAnnotatedLayout
                                 : PjAbsolute(arguments.annotatedLayout);
    GString name;
    if (!IsAnnotatedReportLayout(PjPath(path), name)) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            throw PjProfileFailure("The annotated report layout " + path + " does not exist");
        throw PjProfileFailure("The file " + path +
                               " is no annotated report layout (a \".prefs\" file of an \"AnnotatedReport\" layout "
                               "of version 2)");
    }
    return PjPath(path);
}

// The job asks nobody for a password: a protected report's password comes
// from its layout or not at all, and the file's open password is the job's
// own when it has one.
class PjPasswordProvider : public GrTextProvider {
public:
    explicit PjPasswordProvider(const GBuffer& password) : fPassword(password) {}
    bool Provide(GBuffer& out) override {
        if (fPassword.IsEmpty()) return false;
        out = fPassword;
        return true;
    }

private:
    GBuffer fPassword;
};

// The annotated report of the run's document into `part`: a copy of the
// document's file (FILE, or the saved fixed copy) with one update
// appended.
// `named`: how the report names the file (the fixed copy's final path;
// empty: the document's own).
void PjWriteAnnotatedReport(GPrInterface& library, GODocument& document, GrRDBHolder* store, GmProfile* profile,
                            const GPathName& layout, const GBuffer& password, const std::string& part,
                            const std::string& final, const std::string& named) {
    PjPasswordProvider noReportPassword{GBuffer()};
    PjPasswordProvider openPassword(password);
    library.SetReportPasswordProviders(&noReportPassword, &openPassword);
    struct Providers {
        GPrInterface& library;
        ~Providers() { library.SetReportPasswordProviders(nullptr, nullptr); }
    } providers{library};
    GPrCreateReportDocumentV2 request;
    request.SetReportKind(GPrCreateReportDocumentV2::kKindReportGenerator);
    request.SetTemplatePath(layout);
    request.SetReportStore(store);
    request.SetDocument(&document);
    request.SetOutputPath(PjPath(part));
    request.SetProfile(profile);
    if (!named.empty()) request.SetExtraPath1(PjPath(named));
    // The skip flag: a file that is not certified is kept as it is, with
    // the annotation appended.
    request.SetOption1(1);
    try {
        library.CreateReportDocument(request);
    } catch (const GDCException& e) {
        std::string why = PjEngineMessage(e);
        if (e.GetCode() == kPjUnsavedChanges)
            why = "the run changed the document without saving it, and the annotated report is a copy of the "
                  "saved file (" + std::to_string(kPjUnsavedChanges) + ")";
        else if (e.GetCode() == kPjNoReportWritten)
            why = "the copy could not be made: it cannot be opened, its permissions forbid changes and no "
                  "password unlocks it, its layout asks for a password, or it cannot be saved (" +
                  std::to_string(kPjNoReportWritten) + ")";
        throw PjFailure("Cannot write the annotated report " + final + ": " + why);
    } catch (const GException& e) {
        throw PjFailure("Cannot write the annotated report " + final + ": " + PjEngineMessage(e));
    }
}

class PjUserMessageScope {
public:
    explicit PjUserMessageScope(std::ostream& err) { SetUserMessage(new PreflightWorkflowMessages(err)); }
    ~PjUserMessageScope() { SetUserMessage(nullptr); }
    PjUserMessageScope(const PjUserMessageScope&) = delete;
    PjUserMessageScope& operator=(const PjUserMessageScope&) = delete;
};

// A line per session of the certified document's history, oldest first:
// `Session N "<title>": <state>`; the session in progress is left out.
std::vector<std::string> PjSessionLines(const GADoc& document) {
    std::vector<std::string> lines;
    if (!GcwtCertifiedDocumentToolManager::Exists()) return lines;
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().FindTool(document);
    if (!tool) return lines;
    const GTable<GcwSession*>& sessions = tool->GetSessionManager()->GetSessions();
    for (int32_t i = 0; i < sessions.Count(); ++i) {
        GcwSession* session = sessions[i];
        if (session->IsKindOf(GcwSession::ActiveSessionKind())) continue;
        GString title;
        session->GetTitle(title);
        const int32_t state = session->GetState();
        lines.push_back("Session " + std::to_string(i + 1) + " \"" + PjUTF8(title) + "\": " +
                        PjUTF8(GStringTable::GetString(kPjSessionStateText + state)));
    }
    return lines;
}

PjResult PjRunJob(const PreflightArguments& arguments, const PjPaths& paths, std::ostream& err) {
    GPrInterface& library = *GetLibraryInterface();
    GPrConfig& config = *GetActiveConfig();
    const bool fixing = !paths.fixed.empty();
    const bool certifying = !paths.certified.empty();
    const bool changing = fixing || certifying;
    // The next job of the same engine starts without this one's profile
    // and action lists.
    struct RunScope {
        GPrConfig& config;
        ~RunScope() {
            try {
                config.ClearRun();
            } catch (...) {
            }
        }
    } runScope{config};
    // A colour-management action sets the process's colour settings: they
    // end with the job, so the next file of a batch starts without them.
    GCColorManipulation::Level colourLevel;
    std::string label, listName;
    if (!arguments.actionList.empty()) {
        const std::string listPath = PjActionListPath(arguments);
        config.ClearActionLists();
        PjAddActionList(config, listPath);
        listName = PjActionListName(listPath);
        label = "Action list \"" + listName + "\"";
    }
    for (const std::string& named : arguments.actionFiles) PjAddActionList(config, PjAbsolute(named));
    std::string profileName;
    if (arguments.actionList.empty() || !arguments.profile.empty()) {
        const GPathName profilePath = PjProfilePath(arguments);
        if (!config.SetProfileFile(profilePath)) {
            const std::string path = PjPlatform(profilePath);
            std::string problem = PjStoredFileProblem(path, kPjProfileKind);
            if (problem.empty()) problem = PjStoredEngineProblem(path, kPjProfileKind);
            throw PjProfileFailure(problem);
        }
        profileName = PjProfileName(config, profilePath);
        label += (label.empty() ? "Profile \"" : ", profile \"") + profileName + "\"";
    }
    // The listings name the profile; a run of an action list alone, the list.
    const std::string listedName = profileName.empty() ? listName : profileName;
    const GPathName annotatedLayout = arguments.annotated ? PjAnnotatedLayout(arguments) : GPathName();
    const char* listedKind = profileName.empty() ? "action list" : "profile";
    GAutoPtr<GPrVarnetWFParams> workflowParams(new GPrVarnetWFParams());
    // Certifying begins the workflow; a certified file goes on with its own.
    if (certifying) workflowParams.Get()->SetMode(GPrVarnetWFParams::kBeginCertifying);
    config.SetVarnetWFParams(workflowParams);
    PjUserMessageScope messages(err);

    // A fix run changes a private copy: the checked file is never opened
    // for change.
    std::unique_ptr<PjWorkingCopy> copy;
    if (changing) copy.reset(new PjWorkingCopy(paths.file));
    std::unique_ptr<PjCheckedDocument> checked;
    try {
        checked.reset(new PjCheckedDocument(changing ? copy->GetPath() : paths.file, PjPassword(arguments), changing));
    } catch (const GException& e) {
        std::string message = PjEngineMessage(e);
        if (changing && message.compare(0, copy->GetPath().size(), copy->GetPath()) == 0)
            message.erase(0, copy->GetPath().size() + 2);
        throw PjFailure(message.compare(0, paths.file.size(), paths.file) == 0 ? message
                                                                                : paths.file + ": " + message);
    }
    GODocument& document = checked->Get();
    GPrProcessInfo info;
    info.SetDocument(&document);
    PjOutputs outputs(paths.Outputs());
    {
        PjProgressScope progress(err, PjLeaf(paths.file), !arguments.quiet);
        library.Process(info);
        GAutoPtr<GrRDBHolder> store = info.TakeReportStore();
        if (!store.Get()) throw PjFailure("The run gave no report");
        GPrReportStatsGenerator stats(store.Get());
        stats.Run();
        const std::vector<ListedItem> items = CollectListedItems(stats);
        std::string fixLine;
        if (fixing) {
            const std::string failed = FailedFix(items);
            if (!failed.empty()) throw PjFailure(paths.file + ": the fix " + failed + "; nothing was saved");
            progress.ShowStage("saving the fixed file");
            const std::string& part = outputs.GetPart(paths.FixedIndex());
            const bool changed = document.IsModified();
            if (changed) {
                GADocSaveParams save(arguments.incremental ? GADocSaveParams::kIncremental : 0, PjPath(part), 0, 0);
                try {
                    document.Save(save);
                } catch (const GException& e) {
                    throw PjFailure("Cannot save " + paths.fixed + ": " + PjEngineMessage(e));
                }
            } else {
                PjCopyFile(paths.file, part);
            }
            const bool fixesRan = config.GetActionListCount() > 0 ||
                                  (config.GetProfile() && GmProfileBuild::FixesAllowed(*config.GetProfile()));
            fixLine = PjFixLine(items, fixesRan, changed, arguments.incremental);
        }
        std::vector<std::string> sessionLines;
        if (certifying) {
            const std::string failed = FailedFix(items);
            if (!failed.empty()) throw PjFailure(paths.file + ": the fix " + failed + "; nothing was saved");
            progress.ShowStage("saving the certified file");
            GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
            if (!workflow || !workflow->IsCertified(document.GetGADoc()))
                throw PjFailure(paths.file + ": the certify workflow did not begin; nothing was saved");
            try {
                workflow->SaveDocument(document.GetGADoc(), GString(), 0,
                                       PjPath(outputs.GetPart(paths.CertifiedIndex())));
            } catch (const GException& e) {
                throw PjFailure("Cannot save " + paths.certified + ": " + PjEngineMessage(e));
            }
            sessionLines = PjSessionLines(document.GetGADoc());
        }
        progress.ShowStage("writing the report");
        GPrCreateReportDocumentV2 request;
        request.SetReportKind(GPrCreateReportDocumentV2::kKindReportGenerator);
        request.SetReportStore(store.Get());
        request.SetDocument(&document);
        request.SetOutputPath(PjPath(outputs.GetPart(0)));
        request.SetProfile(config.GetProfile());
        // The report of a fix run is the fixed file's, and links to it.
        if (fixing) request.SetExtraPath1(PjPath(paths.fixed));
        if (certifying) request.SetExtraPath1(PjPath(paths.certified));
        ReportCertifyStatus certifyStatus;
        if (const GrCertifiedVudurudizInfo* record = info.GetCertifyRecord()) {
            record->FillReportStatus(certifyStatus);
            request.SetCertifyInfo(&certifyStatus);
        }
        // Links to the checked file are made relative to where the report ends.
        request.SetExtraPath2(PjPath(paths.report));
        library.CreateReportDocument(request);
        if (!paths.annotated.empty()) {
            progress.ShowStage("writing the annotated report");
            // A check run's document is the file as it was read: what the
            // run changed in memory (a repair, a certified file's session
            // records) is never saved, so the report is made over the file
            // opened afresh. A fix run's document was saved; a certify run's
            // was saved through the workflow, which leaves the document in
            // memory with its session under way, so the report is made over
            // the certified copy as written.
            std::unique_ptr<PjCheckedDocument> asRead;
            if (!changing) asRead.reset(new PjCheckedDocument(paths.file, PjPassword(arguments), false));
            if (certifying)
                asRead.reset(new PjCheckedDocument(outputs.GetPart(paths.CertifiedIndex()), PjPassword(arguments),
                                                   false));
            PjWriteAnnotatedReport(library, asRead ? asRead->Get() : document, store.Get(), config.GetProfile(),
                                   annotatedLayout, PjPassword(arguments), outputs.GetPart(paths.AnnotatedIndex()),
                                   paths.annotated, certifying ? paths.certified : paths.fixed);
        }

        GString summary;
        stats.AppendSummaryText(summary);
        const ReportItemCounts& counts = stats.GetCounts();
        const bool findings = counts.errors + counts.criticalFailures + counts.nonCriticalFailures > 0;
        {
            std::ofstream stream(outputs.GetPart(1), std::ios::binary | std::ios::trunc);
            WriteItemListing(items, listedName, stream, listedKind);
            stream.close();
            if (!stream) throw PjFailure("Cannot write " + paths.listing);
        }
        if (!paths.json.empty()) {
            std::ofstream stream(outputs.GetPart(paths.JsonIndex()), std::ios::binary | std::ios::trunc);
            WriteItemJson(items, paths.file, listedName, !findings, stream, listedKind);
            stream.close();
            if (!stream) throw PjFailure("Cannot write " + paths.json);
        }
        outputs.Commit();
        PjResult result;
        result.exitCode = findings ? kPjFindings : kPjClean;
        result.summary = label + ": " + PjUTF8(summary);
        result.fixes = fixLine;
        result.sessions = sessionLines;
        return result;
    }
}

// The engine's texts go with its shut-down: its messages are taken while it
// is up.
PjResult PjRunFile(const PreflightArguments& arguments, const PjPaths& paths, std::ostream& err) {
    try {
        return PjRunJob(arguments, paths, err);
    } catch (const PjFailure&) {
        throw;
    } catch (const GException& e) {
        throw PjFailure(PjEngineMessage(e));
    }
}

// Any failure as its message (after `context`, when given) and exit 2; a
// profile failure passes on.
template <class F>
int PjGuarded(std::ostream& err, const std::string& context, F job) {
    const std::string lead = "ovpreflight: " + (context.empty() ? std::string() : context + ": ");
    try {
        return job();
    } catch (const PjProfileFailure&) {
        throw;
    } catch (const GException& e) {
        err << lead << PjEngineMessage(e) << std::endl;
    } catch (const std::exception& e) {
        err << lead << e.what() << std::endl;
    } catch (...) {
        err << lead << "an unknown failure ended the job" << std::endl;
    }
    return kPjNoRun;
}

void PjPrintSingle(const PjResult& result, const PjPaths& paths, std::ostream& out) {
    out << result.summary << "\n";
    if (!paths.fixed.empty()) out << result.fixes << "\n" << paths.fixed << "\n";
    if (!paths.certified.empty()) {
        out << paths.certified << "\n";
        for (const std::string& line : result.sessions) out << line << "\n";
    }
    out << paths.report << "\n" << paths.listing << "\n";
    if (!paths.json.empty()) out << paths.json << "\n";
    if (!paths.annotated.empty()) out << paths.annotated << "\n";
    out.flush();
}


bool PjIsPdfName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".pdf";
}

// The PDF files of a folder, sorted, then (recursing) those of its
// sub-folders in the order of their names.
void PjCollectFolder(const std::string& folder, bool recurse, std::vector<PreflightInput>& out) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    } else {
        out.push_back({folder, "The folder " + folder + " cannot be read: " + PjErrno()});
        return;
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> folders;
    const std::string base = folder == "/" ? std::string() : folder;
    for (const std::string& name : names) {
        const std::string path = base + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (recurse) folders.push_back(path);
        } else if (S_ISREG(st.st_mode) && PjIsPdfName(name)) {
            out.push_back({path, std::string()});
        }
    }
    for (const std::string& sub : folders) PjCollectFolder(sub, recurse, out);
}

}  // namespace

void PreflightWorkflowMessages::Show(const GString& title, const GString& text) {
    fErr << "ovpreflight: " << PjUTF8(title) << ": " << PjUTF8(text) << std::endl;
}

bool ParsePreflightArguments(int argc, const char* const* argv, PreflightArguments& out, std::string& problem) {
    out = PreflightArguments();
    problem.clear();
    bool alone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list-profiles" || arg == "--list-action-lists" || arg == "--help" || arg == "-h" ||
            arg == "--version") {
            // Alone: they run nothing.
            if (argc != 2) {
                problem = arg + " takes no file and no other option\n" + kPjSynopsis;
                return false;
            }
            out.listProfiles = arg == "--list-profiles";
            out.listActionLists = arg == "--list-action-lists";
            out.help = arg == "--help" || arg == "-h";
            out.version = arg == "--version";
            alone = true;
        } else if (arg == "--profile" || arg == "--out" || arg == "--password" || arg == "--jobs" || arg == "--fix" ||
                   arg == "--action-list" || arg == "--actions" || arg == "--certify" ||
                   arg == "--annotated-layout") {
            if (i + 1 >= argc || (argv[i + 1][0] == '\0' && arg != "--password")) {
                problem = arg + " needs a value\n" + kPjSynopsis;
                return false;
            }
            const std::string value = argv[++i];
            if (arg == "--profile") {
                out.profile = value;
            } else if (arg == "--fix") {
                out.fixOutput = value;
            } else if (arg == "--action-list") {
                out.actionList = value;
            } else if (arg == "--actions") {
                out.actionFiles.push_back(value);
            } else if (arg == "--certify") {
                out.certifyOutput = value;
            } else if (arg == "--out") {
                out.outputFolder = value;
            } else if (arg == "--annotated-layout") {
                out.annotatedLayout = value;
            } else if (arg == "--password") {
                out.password = value;
                out.havePassword = true;
            } else {
                char* end = nullptr;
                errno = 0;
                const long jobs = std::strtol(value.c_str(), &end, 10);
                if (errno != 0 || end == value.c_str() || *end != '\0' || jobs < 1 || jobs > 1024) {
                    problem = "--jobs needs a number of files from 1\n" + std::string(kPjSynopsis);
                    return false;
                }
                // The engine holds one active configuration (the profile of
                // the run), one current report database and one temporary
                // folder per process, which every run uses: two runs in one
                // process would share them.
                if (jobs > 1) {
                    problem = "--jobs " + value +
                              ": this build preflights one file at a time; the engine's configuration, report "
                              "database and temporary folder serve one run in a process\n" + kPjSynopsis;
                    return false;
                }
                out.jobs = static_cast<int>(jobs);
            }
        } else if (arg == "--recurse") {
            out.recurse = true;
        } else if (arg == "--incremental") {
            out.incremental = true;
        } else if (arg == "--quiet") {
            out.quiet = true;
        } else if (arg == "--json") {
            out.json = true;
        } else if (arg == "--annotated") {
            out.annotated = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            problem = "unknown option " + arg + "\n" + kPjSynopsis;
            return false;
        } else if (!arg.empty()) {
            out.inputs.push_back(arg);
        } else {
            problem = std::string("an empty file name\n") + kPjSynopsis;
            return false;
        }
    }
    if (alone) return true;
    if (out.inputs.empty()) {
        problem = kPjSynopsis;
        return false;
    }
    // A fixed copy is one file's.
    if (out.incremental && out.fixOutput.empty()) {
        problem = "--incremental needs --fix OUT\n" + std::string(kPjSynopsis);
        return false;
    }
    if (!out.annotatedLayout.empty() && !out.annotated) {
        problem = "--annotated-layout needs --annotated\n" + std::string(kPjSynopsis);
        return false;
    }
    if (!out.actionList.empty() && out.fixOutput.empty()) {
        problem = "--action-list needs --fix OUT: an action list changes the file\n" + std::string(kPjSynopsis);
        return false;
    }
    if (!out.certifyOutput.empty() && !out.fixOutput.empty()) {
        problem = "--certify OUT and --fix OUT are two runs: give one\n" + std::string(kPjSynopsis);
        return false;
    }
    if (!out.actionFiles.empty() && out.fixOutput.empty() && out.certifyOutput.empty()) {
        problem = "--actions needs --fix OUT or --certify OUT: an action list changes the file\n" +
                  std::string(kPjSynopsis);
        return false;
    }
    if (!out.certifyOutput.empty() && (out.inputs.size() != 1 || out.recurse)) {
        problem = "--certify OUT takes one FILE\n" + std::string(kPjSynopsis);
        return false;
    }
    if (!out.fixOutput.empty() && (out.inputs.size() != 1 || out.recurse)) {
        problem = "--fix OUT takes one FILE\n" + std::string(kPjSynopsis);
        return false;
    }
    if (out.inputs.size() == 1) out.file = out.inputs[0];
    return true;
}

std::string PreflightHelp() {
    return std::string(kPjSynopsis) +
           "\n\n"
           "Preflights each PDF FILE, and each PDF file of a FOLDER, with a profile, and writes\n"
           "\"<name> report.pdf\" and \"<name> items.tsv\" (<name>: the file's name without its\n"
           "extension) into the output folder. A file's outputs replace earlier ones only when\n"
           "its run succeeds; the checked files are never written.\n"
           "\n"
           "options:\n"
           "  --profile P      a shipped profile's name or a profile file (.qvp);\n"
           "                   default \"Document checks\"; see --list-profiles\n"
           "  --out DIR        the output folder, which must exist; default the current folder\n"
           "  --password PW    the password of encrypted files; the environment variable\n"
           "                   OV_PDF_PASSWORD gives it without showing it in process lists\n"
           "  --recurse        the PDF files of a FOLDER's sub-folders too\n"
           "  --json           \"<name> items.json\" as well\n"
           "  --annotated      \"<name> annotated.pdf\" as well: a copy of FILE (with --fix, of\n"
           "                   OUT) whose report items are highlights shown from its bookmarks\n"
           "  --annotated-layout P  with --annotated: an annotated report layout file\n"
           "                   (.prefs) in place of the shipped one\n"
           "  --quiet          no progress and no line per file: the summary and errors only\n"
           "  --jobs N         files at once; only 1 in this build\n"
           "  --fix OUT        runs the fixes on a copy of FILE and saves it to OUT (FILE\n"
           "                   itself is never written); a file no fix changed is copied\n"
           "  --incremental    with --fix: OUT is FILE with the changes appended\n"
           "  --action-list A  with --fix: a shipped action list's name or an action-list\n"
           "                   file (.kxl), run before the profile, which then runs only\n"
           "                   when --profile names it; see --list-action-lists\n"
           "  --certify OUT    certifies a copy of FILE: the certify workflow begins with the\n"
           "                   profile as the certified profile (a certified FILE goes on with\n"
           "                   its history), the run's result is recorded, and the copy is\n"
           "                   saved incrementally to OUT with its new session\n"
           "  --actions L      with --fix or --certify: an action-list file (.kxl) run with\n"
           "                   the profile, before it; may be given more than once\n"
           "  --list-profiles  the shipped profiles with their descriptions\n"
           "  --list-action-lists  the shipped action lists with their descriptions\n"
           "  -h, --help       this text\n"
           "  --version        the product name and version\n"
           "\n"
           "exit codes (the worst of the files):\n"
           "  0  every file checked: no errors and no failures\n"
           "  1  a file checked with errors or failures (a check this build cannot\n"
           "     perform counts as a failure)\n"
           "  2  a file not checked (it cannot be opened, its outputs cannot be written,\n"
           "     a fix failed or the fixed file cannot be saved), a bad or unknown\n"
           "     profile or action list, an unusable output folder, a usage error\n";
}

namespace {
// The shipped files of a kind, one a line: the name, then, past two blanks
// at least, the description when there is one.
void PjListShipped(OrShippedKind kind, std::ostream& out) {
    size_t count = 0;
    const OrShippedFile* files = ShippedFiles(kind, count);
    size_t width = 0;
    for (size_t i = 0; i < count; ++i) width = std::max(width, std::strlen(files[i].name));
    for (size_t i = 0; i < count; ++i) {
        out << files[i].name;
        if (files[i].description && files[i].description[0])
            out << std::string(width + 2 - std::strlen(files[i].name), ' ') << files[i].description;
        out << "\n";
    }
    out.flush();
}
}  // namespace

void ListShippedProfiles(std::ostream& out) { PjListShipped(OrShippedKind::kProfile, out); }

std::vector<PreflightActionList> InstalledActionLists() {
    GPathName folder(kSpecialFolderResources);
    folder.AppendText(GString(kOrActionListFolder));
    const std::string base = PjPlatform(folder);
    size_t count = 0;
    const OrShippedFile* shipped = ShippedActionLists(count);
    std::vector<PreflightActionList> lists;
    for (size_t i = 0; i < count; ++i) {
        PreflightActionList list;
        list.name = shipped[i].name;
        list.description = shipped[i].description ? shipped[i].description : "";
        list.path = base + "/" + shipped[i].file;
        struct stat st;
        if (stat(list.path.c_str(), &st) == 0) lists.push_back(list);
    }
    return lists;
}

void ListShippedActionLists(std::ostream& out) { PjListShipped(OrShippedKind::kActionList, out); }

std::string PreflightReportName(const std::string& file) { return PjStem(file) + " report.pdf"; }
std::string PreflightListingName(const std::string& file) { return PjStem(file) + " items.tsv"; }
std::string PreflightJsonName(const std::string& file) { return PjStem(file) + " items.json"; }
std::string PreflightAnnotatedName(const std::string& file) { return PjStem(file) + " annotated.pdf"; }

std::vector<PreflightInput> ExpandPreflightInputs(const std::vector<std::string>& inputs, bool recurse) {
    std::vector<PreflightInput> out;
    for (const std::string& input : inputs) {
        struct stat st;
        if (stat(input.c_str(), &st) != 0) {
            out.push_back({input, errno == ENOENT ? input + " does not exist" : input + ": " + PjErrno()});
        } else if (S_ISDIR(st.st_mode)) {
            const size_t before = out.size();
            PjCollectFolder(input, recurse, out);
            if (out.size() == before)
                out.push_back({input, "The folder " + input + " holds no PDF file" +
                                          (recurse ? std::string() : std::string(" (--recurse for its sub-folders)"))});
        } else {
            out.push_back({input, std::string()});
        }
    }
    return out;
}

void PreflightCounts::Add(int exitCode) {
    if (exitCode == kPjClean) ++clean;
    else if (exitCode == kPjFindings) ++findings;
    else ++notChecked;
}

int PreflightCounts::ExitCode() const { return notChecked ? kPjNoRun : findings ? kPjFindings : kPjClean; }

std::string PreflightSummaryLine(const PreflightCounts& counts) {
    const int total = counts.clean + counts.findings + counts.notChecked;
    return std::to_string(total) + (total == 1 ? " file: " : " files: ") + std::to_string(counts.clean) +
           " without errors, " + std::to_string(counts.findings) + " with errors or failures, " +
           std::to_string(counts.notChecked) + " not checked";
}

PreflightEngine::PreflightEngine(std::ostream& err) {
    KvelSys::RegisterUserPreferences(new KvelSys::PreferencesBasic());
    ErrorLog::installLogger(MakeEngineErrorLogger());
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
        PrefixedLineBuffer engineLines(err.rdbuf(), "ovpreflight: engine: ");
        std::ostream(&engineLines) << startLog.str() << std::flush;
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
    try {
        return PjGuarded(err, std::string(), [&] {
            const std::string folder = PjOutputFolder(arguments);
            const PjPaths paths = PjResolvePaths(arguments, arguments.file, folder, {});
            const PjResult result = PjRunFile(arguments, paths, err);
            if (!arguments.quiet) PjPrintSingle(result, paths, out);
            return result.exitCode;
        });
    } catch (const PjProfileFailure& e) {
        err << "ovpreflight: " << e.what() << std::endl;
        return kPjNoRun;
    }
}

int RunPreflight(const PreflightArguments& arguments, std::ostream& out, std::ostream& err) {
    const std::vector<PreflightInput> inputs = ExpandPreflightInputs(arguments.inputs, arguments.recurse);
    // A folder is a batch, whatever it holds.
    struct stat first;
    const bool batch = inputs.size() > 1 || arguments.inputs.size() > 1 ||
                       (!arguments.inputs.empty() && stat(arguments.inputs[0].c_str(), &first) == 0 &&
                        S_ISDIR(first.st_mode));
    try {
        // The profile, the output folder and every file's outputs are
        // checked before the engine starts.
        std::string folder;
        const int setUp = PjGuarded(err, std::string(), [&] {
            folder = PjOutputFolder(arguments);
            if (batch && !arguments.fixOutput.empty()) throw PjFailure("--fix OUT takes one FILE, not a folder");
            if (batch && !arguments.certifyOutput.empty())
                throw PjFailure("--certify OUT takes one FILE, not a folder");
            const bool profileRuns = arguments.actionList.empty() || !arguments.profile.empty();
            if (profileRuns && !PjShippedProfile(arguments)) {
                const std::string problem = PjStoredFileProblem(PjAbsolute(arguments.profile), kPjProfileKind);
                if (!problem.empty()) throw PjFailure(problem);
            }
            if (!arguments.actionList.empty() && PjActionListIsPath(arguments.actionList)) {
                const std::string problem = PjStoredFileProblem(PjAbsolute(arguments.actionList), kPjActionListKind);
                if (!problem.empty()) throw PjFailure(problem);
            }
            return kPjClean;
        });
        if (setUp != kPjClean) return setUp;
        std::set<std::pair<dev_t, ino_t>> files;
        for (const PreflightInput& input : inputs) {
            struct stat st;
            if (input.problem.empty() && stat(input.path.c_str(), &st) == 0) files.insert({st.st_dev, st.st_ino});
        }
        PreflightCounts counts;
        std::vector<PjPaths> paths(inputs.size());
        std::vector<bool> ready(inputs.size(), false);
        std::map<std::string, std::string> claimed;
        for (size_t i = 0; i < inputs.size(); ++i) {
            const std::string context = batch ? inputs[i].path : std::string();
            const int code = PjGuarded(err, inputs[i].problem.empty() ? context : std::string(), [&] {
                if (!inputs[i].problem.empty()) throw PjFailure(inputs[i].problem);
                paths[i] = PjResolvePaths(arguments, inputs[i].path, folder, files);
                // Two files of one name would write the same outputs.
                const auto taken = claimed.emplace(paths[i].report, inputs[i].path);
                if (!taken.second)
                    throw PjFailure("its outputs would replace those of " + taken.first->second + " in this run");
                return kPjClean;
            });
            if (code == kPjClean) ready[i] = true;
            else counts.Add(code);
        }
        if (!std::count(ready.begin(), ready.end(), true)) {
            if (batch || arguments.quiet) out << PreflightSummaryLine(counts) << std::endl;
            return counts.ExitCode();
        }

        PjPrivateTemp temp;
        PreflightEngine engine(err);
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (!ready[i]) continue;
            PjResult result;
            const int code = PjGuarded(err, batch ? inputs[i].path : std::string(), [&] {
                result = PjRunFile(arguments, paths[i], err);
                return result.exitCode;
            });
            counts.Add(code);
            if (code == kPjNoRun || arguments.quiet) continue;
            if (batch) out << inputs[i].path << ": " << result.summary << std::endl;
            else PjPrintSingle(result, paths[i], out);
        }
        if (batch || arguments.quiet) out << PreflightSummaryLine(counts) << std::endl;
        return counts.ExitCode();
    } catch (const PjProfileFailure& e) {
        err << "ovpreflight: " << e.what() << std::endl;
        return kPjNoRun;
    } catch (const std::exception& e) {
        err << "ovpreflight: " << e.what() << std::endl;
        return kPjNoRun;
    } catch (const GException& e) {
        // An engine that fails to start ends the job with its message, not
        // with an abort.
        err << "ovpreflight: " << PjEngineMessage(e) << std::endl;
        return kPjNoRun;
    }
}

int PreflightMain(int argc, const char* const* argv) {
    SignalCleanup::Install();
    EngineLogPrefix prefix("ovpreflight: engine: ");
    std::ostream err(prefix.GetToolBuffer());
    PreflightArguments arguments;
    std::string problem;
    if (!ParsePreflightArguments(argc, argv, arguments, problem)) {
        err << "ovpreflight: " << problem << std::endl;
        return kPjNoRun;
    }
    if (arguments.help) {
        std::cout << PreflightHelp() << std::flush;
        return std::cout ? kPjClean : kPjNoRun;
    }
    if (arguments.version) {
        std::cout << ProductNameAndVersion() << std::endl;
        return std::cout ? kPjClean : kPjNoRun;
    }
    if (arguments.listProfiles) {
        ListShippedProfiles(std::cout);
        return std::cout ? kPjClean : kPjNoRun;
    }
    if (arguments.listActionLists) {
        ListShippedActionLists(std::cout);
        return std::cout ? kPjClean : kPjNoRun;
    }
    // A run that changes files writes metadata, and the XMP toolkit speaks
    // of every namespace it does not know: the engine's lines go to the log
    // file. The tool's own messages, the engine's failures among them, stay
    // on the error stream.
    if (!arguments.fixOutput.empty() || !arguments.certifyOutput.empty()) prefix.KeepInLogFile();
    return RunPreflight(arguments, std::cout, err);
}
