/*
 * Finds ICC profiles on disk and serves the rows of the printing-condition registry. Profile
 * listing walks a folder, sorts the paths and filters them by colour space through a cache of file
 * facts shared by the whole process and guarded by one mutex. The default CMYK profile is looked
 * for separately, by opening candidate files in order. Registry lookups read numbered texts from
 * the string tables, entering them first if the first identifier is missing, and every row access
 * is bounded by the counted rows.
 */
#include "GCColorManipulation.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "GICCProfileReader.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// Each column of the registry starts 100 above the previous one, and a row has the same offset in
// all of them: row 7 has its identifier at 500007 and its registry name at 500107.
constexpr int32_t kGCConditionIdentifiers = 500000;
constexpr int32_t kGCConditionRegistryNames = 500100;
constexpr int32_t kGCConditionShownNames = 500200;
constexpr int32_t kGCConditionDescriptions = 500300;
constexpr int32_t kGCConditionColorSpaces = 500400;
// The registry has room for this many rows before the next column begins.
constexpr int32_t kGCConditionColumnSize = 100;
// Deeper folders are not looked into: the ICC folder is shallow, and a
// bound keeps a strange tree from taking the scan far.
constexpr int kGCProfileFolderDepth = 8;

const char kGCProfileFolder[] = "/usr/share/color/icc";
// Where the PostScript interpreter's generic CMYK profile is found, in
// order: the shared ICC folder, then the interpreter's own folders.
const char kGCGenericCMYKInIccFolder[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGCInterpreterFolder[] = "/usr/share/ghostscript";
const char kGCGenericCMYKName[] = "default_cmyk.icc";

void GCEnsureOutputConditions() {
    GString text;
    // The first identifier stands for the whole registry: if it is present, nothing is entered.
    if (!GStringTable::GetString(kGCConditionIdentifiers, text)) GCColorManipulation::RegisterOutputConditions();
}

GPathName GCPathFromStd(const std::filesystem::path& path) {
    return GPathName(GString(path.string(), GUTF8Encoding::Instance()));
}

// What a profile file held when it had this size and modification time.
struct GCProfileFacts {
    // Size and modification time are compared on each lookup; a difference in either makes the
    // stored facts stale.
    uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    int32_t space = 0;  // 0: no profile the facade lists
    std::string description;  // UTF-8
    uint8_t digest[16] = {};
};

// Guards both the map and the read counter below.
std::mutex gGCProfileFactsLock;
std::map<std::string, GCProfileFacts> gGCProfileFacts;
int64_t gGCProfileReads = 0;

// The facts of the file, read when unknown or changed; false when the file
// cannot be looked at.
bool GCProfileFactsOf(const std::filesystem::path& file, GCProfileFacts& out) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return false;
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, error);
    if (error) return false;
    const std::string key = file.string();
    {
        // The lock covers only the lookup and is released before the file is read, so a slow read
        // does not hold up other threads. Two threads may therefore read the same file at once;
        // each counts, and the later one's facts stay in the map.
        std::lock_guard<std::mutex> hold(gGCProfileFactsLock);
        auto known = gGCProfileFacts.find(key);
        if (known != gGCProfileFacts.end() && known->second.size == size && known->second.modified == modified) {
            out = known->second;
            return true;
        }
    }
    GCProfileFacts facts;
    facts.size = size;
    facts.modified = modified;
    // A file of a size no profile has is not opened.
    const bool mayHold = size >= static_cast<uintmax_t>(GICCProfileReader::kHeaderSize) &&
                         size <= static_cast<uintmax_t>(GICCProfileReader::kMaxProfileSize);
    GICCProfileReader reader(mayHold ? GCPathFromStd(file) : GPathName());
    const int32_t kind = reader.GetColorSpaceKind();
    // Files of any other kind keep space 0 but are stored all the same, so later scans pass over
    // them without reading them again until they change.
    if (kind == 2 || kind == 3 || kind == 4) {
        facts.space = kind;
        GString description;
        if (reader.GetDescription(description)) facts.description = description.ToStdString(GUTF8Encoding::Instance());
        reader.GetDigest(facts.digest);
    }
    std::lock_guard<std::mutex> hold(gGCProfileFactsLock);
    ++gGCProfileReads;
    // Replaces a stale entry for the path, if there was one.
    gGCProfileFacts[key] = facts;
    out = facts;
    return true;
}

// Opens the file directly, bypassing the cached facts, so these checks do not show in
// GetProfileReadCount.
bool GCReadsAsProfileOf(const GPathName& path, int32_t space) {
    GICCProfileReader reader(path);
    return reader.IsValid() && reader.GetColorSpaceKind() == space;
}

}  // namespace

GICCProfileReader* GCInstalledProfile::Open() const { return new GICCProfileReader(path); }

GCColorManipulation& GCColorManipulation::Instance() {
    static GCColorManipulation instance;
    return instance;
}

GPathName GCColorManipulation::GetProfileFolder() { return GPathName(kGCProfileFolder); }

int64_t GCColorManipulation::GetProfileReadCount() {
    std::lock_guard<std::mutex> hold(gGCProfileFactsLock);
    return gGCProfileReads;
}

void GCColorManipulation::GetProfiles(int32_t space, GTable<GCInstalledProfile>& out) const {
    GetProfilesIn(GetProfileFolder(), space, out);
}

void GCColorManipulation::GetProfilesIn(const GPathName& folder, int32_t space, GTable<GCInstalledProfile>& out) {
    // Cleared before the space check, so an unsupported code leaves an empty table rather than old
    // entries.
    out.RemoveAll();
    if (space != 2 && space != 3 && space != 4) return;
    namespace fs = std::filesystem;
    // The error-code overloads keep file system failures from throwing. A missing folder sets the
    // error at construction, the loop does not run and the table stays empty.
    std::error_code error;
    const fs::path root(folder.GetPlatformPath().ToStdString(GUTF8Encoding::Instance()));
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    // An error while advancing ends the walk, but the files gathered so far are still listed.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Entries directly in the root have depth 0. A folder met at depth 8 is not entered, so a
        // file can lie at most eight folders below the root.
        if (it.depth() >= kGCProfileFolderDepth) it.disable_recursion_pending();
        // A separate error code, so that one entry whose type cannot be read is skipped without
        // ending the walk.
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting makes the listing repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        GCProfileFacts facts;
        // A file that vanished since the walk fails here and is left out, as is one of another
        // colour space.
        if (!GCProfileFactsOf(file, facts) || facts.space != space) continue;
        GCInstalledProfile entry;
        entry.path = GCPathFromStd(file);
        entry.description = GString(facts.description, GUTF8Encoding::Instance());
        entry.space = space;
        std::memcpy(entry.digest, facts.digest, sizeof(entry.digest));
        out.Append(entry);
    }
}

void GCColorManipulation::GetDefaultProfilePath(int32_t kind, GPathName& out) const {
    // Emptied first, so every return without a match leaves an empty path.
    out = GPathName();
    if (kind != 4) return;
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates{fs::path(kGCGenericCMYKInIccFolder)};
    std::error_code error;
    std::vector<fs::path> versions;
    // Each entry of the interpreter's folder gives a candidate of the form
    // entry/iccprofiles/default_cmyk.icc. Nothing checks here that the file exists; the loop over
    // the candidates does that by trying to read it. If the folder is missing, only the shared ICC
    // folder's candidate remains.
    for (fs::directory_iterator it(kGCInterpreterFolder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        versions.push_back(it->path() / "iccprofiles" / kGCGenericCMYKName);
    // Sorted on its own before being appended, so the shared folder's file keeps first place and
    // the choice does not depend on directory order.
    std::sort(versions.begin(), versions.end());
    candidates.insert(candidates.end(), versions.begin(), versions.end());
    for (const fs::path& candidate : candidates) {
        const GPathName path = GCPathFromStd(candidate);
        if (GCReadsAsProfileOf(path, 4)) {
            out = path;
            return;
        }
    }
}

int32_t GCColorManipulation::GetOutputConditionCount() const {
    GCEnsureOutputConditions();
    GString text;
    // Counting stops at the first gap or at 100. Without that limit a full identifier column would
    // run on into the registry names, which begin at 500100.
    int32_t count = 0;
    while (count < kGCConditionColumnSize && GStringTable::GetString(kGCConditionIdentifiers + count, text)) ++count;
    return count;
}

GString GCColorManipulation::OutputConditionText(int32_t base, int32_t index) const {
    GString text;
    // The bound keeps an index from reaching into the next column: base 500000 with index 100
    // would otherwise return the first registry name. Taking the count also enters the registry
    // when it is missing, so the read below finds its texts.
    if (index < 0 || index >= GetOutputConditionCount()) return text;
    GStringTable::GetString(base + index, text);
    return text;
}

GString GCColorManipulation::GetOutputConditionIdentifier(int32_t index) const {
    return OutputConditionText(kGCConditionIdentifiers, index);
}

GString GCColorManipulation::GetOutputConditionRegistryName(int32_t index) const {
    return OutputConditionText(kGCConditionRegistryNames, index);
}

GString GCColorManipulation::GetOutputConditionShownName(int32_t index) const {
    return OutputConditionText(kGCConditionShownNames, index);
}

GString GCColorManipulation::GetOutputConditionDescription(int32_t index) const {
    return OutputConditionText(kGCConditionDescriptions, index);
}

GString GCColorManipulation::GetOutputConditionText(int32_t index) const {
    return OutputConditionText(kGCConditionColorSpaces, index);
}

int32_t GCColorManipulation::FindOutputCondition(const GString& identifier, const GString& registryName) const {
    // Must come before the direct table reads below, because it enters the texts when they are
    // missing.
    const int32_t count = GetOutputConditionCount();
    GString rowIdentifier, rowRegistry;
    for (int32_t i = 0; i < count; ++i) {
        GStringTable::GetString(kGCConditionIdentifiers + i, rowIdentifier);
        // An identifier alone does not settle the match: a row with the same identifier under
        // another registry name is passed over and the search goes on.
        if (!(rowIdentifier == identifier)) continue;
        GStringTable::GetString(kGCConditionRegistryNames + i, rowRegistry);
        if (rowRegistry == registryName) return i;
    }
    return -1;
}
