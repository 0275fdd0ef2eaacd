/*
 * Keeps a profile as a root dictionary with Info and Data below it and edits these in place, while
 * the lock mode, password digest and opened embedded lists live in members beside them. Loading
 * checks the root, settles the lock and only then marks the profile valid; setters do nothing
 * without that mark and end by stamping the change date. Locking fills the GmProfile of a
 * temporary file through CopyFrom, and unlocking copies back the same way. The cache of opened
 * lists runs parallel to the stored arrays, so an edit has to change both.
 */
#include "GmProfile.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GABool.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GAStream.h"
#include "GAString.h"
#include "GDate.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileType.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GStreamUtilities.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmCanonicalBytes.h"
#include "GmLock.h"
#include "GmMutatorSupport.h"
#include "GmProfileFile.h"
#include "MD5.h"

namespace {

// Stored versions carry this much above major + minor / 1000, so that a
// reader that truncates gets the minor number back.
constexpr double kProfileVersionBias = 0.00004;

// One state for the whole process. `starts` counts successful initializations that have not been
// terminated; the version applies to new profiles.
struct ProfileLayerState {
    int32_t starts = 0;
    int32_t major = 2;
    int32_t minor = 0;
};

ProfileLayerState& ProfileLayer() {
    static ProfileLayerState state;
    return state;
}

GName ProfileSettingKey(int32_t number) { return GName(GBuffer(number)); }

// A value of another type reads like a missing key, and `out` is left alone in both cases.
bool ProfileGetString(const GADict& dict, const GName& key, GAString& out) {
    if (!dict.IsValid()) return false;
    GAObject object;
    dict.Get(object, key);
    if (!object.IsValid() || object.GetType() != kGAString) return false;
    out = GAString(object);
    return true;
}

// A missing string leaves `out` as it was, which lets Load preset a default before calling.
bool ProfileReadDate(const GADict& info, const char* key, GDate& out) {
    GAString string;
    if (!ProfileGetString(info, GName(key), string)) return false;
    GBuffer text;
    string.GetBytes(text);
    return out.ParsePDFDate(text) != 0;
}

}  // namespace

// The version is taken only when the count was zero. Starting with 1.0 and then with 2.0 keeps
// 1.0, and a start without a version that comes first also fixes the version in force. A failed
// GOInitialize is not counted.
bool GmInitializeMutatorLayer(int32_t major, int32_t minor) {
    ProfileLayerState& layer = ProfileLayer();
    if (!GOInitialize()) return false;
    if (layer.starts++ == 0) {
        layer.major = major;
        layer.minor = minor;
    }
    return true;
}

bool GmInitializeMutatorLayer() {
    if (!GOInitialize()) return false;
    ++ProfileLayer().starts;
    return true;
}

// Surplus calls are ignored, so GOTerminate runs at most once for each counted start.
void GmTerminateMutatorLayer() {
    ProfileLayerState& layer = ProfileLayer();
    if (layer.starts == 0) return;
    --layer.starts;
    GOTerminate();
}

void GmGetMutatorLayerSettings(int32_t& major, int32_t& minor) {
    major = ProfileLayer().major;
    minor = ProfileLayer().minor;
}

GmProfile::GmProfile(const GADict& root) : fRoot(root) {
    try {
        Load();
    } catch (const GException&) {
        fValid = false;
    }
}

GmProfile::GmProfile(const GADoc& doc) {
    try {
        fRoot = GADict(doc, kGAIndirect);
        int32_t major = 2, minor = 0;
        GmGetMutatorLayerSettings(major, minor);
        CreateNew(major, minor);
    } catch (const GException&) {
        fValid = false;
    }
}

GmProfile::~GmProfile() = default;

// The new profile is loaded before the old state is touched, and the swaps then leave the old
// handles to die with `fresh`. A new data member needs a line in both branches, or it would
// survive from the previous root. Embedded list pointers handed out earlier end here.
void GmProfile::Reload(const GADict& root) {
    std::unique_ptr<GmProfile> fresh(root.IsValid() ? new GmProfile(root) : nullptr);
    DropCaches();
    if (!fresh) {
        fRoot = GADict();
        fInfo = GADict();
        fData = GADict();
        fValid = false;
        fModified = false;
        fLockMode = 0;
        fPasswordDigest.Clear();
        return;
    }
    std::swap(fRoot, fresh->fRoot);
    std::swap(fInfo, fresh->fInfo);
    std::swap(fData, fresh->fData);
    std::swap(fValid, fresh->fValid);
    std::swap(fModified, fresh->fModified);
    std::swap(fLockMode, fresh->fLockMode);
    std::swap(fPasswordDigest, fresh->fPasswordDigest);
    std::swap(fLists, fresh->fLists);
}

void GmProfile::CreateNew(int32_t major, int32_t minor) {
    const GADoc doc = fRoot.GetDoc();
    fRoot.Clear();
    fRoot.Put(GName("Type"), GAName(doc, GBuffer("JobProfile"), kGADirect));
    fRoot.Put(GName("Creator"), GAName(doc, GBuffer("Wayhold"), kGADirect));
    // Version 2.0 is stored as 0 / 1000 + 2 + 0.00004 = 2.00004.
    fRoot.Put(GName("Version"), GANumber(doc, minor / 1000.0 + major + kProfileVersionBias, kGADirect));
    fInfo = GADict(doc, kGAIndirect);
    fData = GADict(doc, kGAIndirect);
    fRoot.Put(GName("Info"), fInfo);
    fRoot.Put(GName("Data"), fData);
    fRoot.Put(GName("IDWithinDatabase"), GANumber(doc, 0, kGADirect));
    GBuffer now;
    GDate(true).ToPDFString(now);
    fInfo.Put(GName("LastChanged"), GAString(doc, now, kGADirect));
    fValid = true;
    fModified = true;
}

// fValid stays false until the end, so an early return rejects the profile. The order matters: the
// dates decide whether the lock keys still count before the lock is opened.
void GmProfile::Load() {
    fValid = false;
    if (!GmIsName(fRoot, "Type", "JobProfile") || !GmIsName(fRoot, "Creator", "Wayhold") ||
        !fRoot.Has(GName("Version"))) {
        return;
    }
    GAObject info;
    fRoot.Get(info, GName("Info"));
    if (!info.IsValid() || info.GetType() != kGADict) return;
    fInfo = GADict(info);
    GAString lastChangedText;
    // LastChanged must exist as a string, but text that does not parse is no reason to reject,
    // since the result of the read below is ignored.
    if (!ProfileGetString(fInfo, GName("LastChanged"), lastChangedText)) return;
    GDate lastChanged(true);
    ProfileReadDate(fInfo, "LastChanged", lastChanged);

    GAObject data;
    fRoot.Get(data, GName("Data"));
    if (data.IsValid() && data.GetType() == kGADict) {
        fData = GADict(data);
    } else {
        // The new dictionary is hung into the root at once, so that settings written later reach
        // the document.
        fData = GADict(fRoot.GetDoc(), kGAIndirect);
        fRoot.Put(GName("Data"), fData);
    }

    // Touch writes both dates alike, so a LastChanged2 earlier than LastChanged means that
    // somebody else moved LastChanged on. With 10:00 in LastChanged2 and 11:00 in LastChanged,
    // Compare is negative and the lock keys go. Without LastChanged2 the stamp stays at the
    // current time, which does not count as a foreign change against a past date.
    GDate stamp(true);
    ProfileReadDate(fInfo, "LastChanged2", stamp);
    if (stamp.Compare(lastChanged) < 0) {
        // Another program changed the file: its lock keys cannot be
        // trusted. A locked profile has nothing else left (locking empties
        // Data), so it is invalid rather than a valid empty profile that
        // every document would pass.
        GAObject mode;
        fRoot.Get(mode, GName("Elm"));
        // Read before the lock keys are removed, because the answer is needed after they are gone.
        const bool wasLocked = mode.GetType() == kGANumber && GANumber(mode).GetLong() != 0;
        GmLock::RemoveLockKeys(fRoot);
        if (wasLocked) return;
    }

    bool changed = false;
    if (fRoot.Has(GName("Elm"))) {
        GAObject mode;
        fRoot.Get(mode, GName("Elm"));
        if (mode.GetType() != kGANumber) return;
        // Set before Unlock, which refuses to work at mode 0 and passes the mode on for
        // deciphering.
        fLockMode = GANumber(mode).GetLong();
        if (fLockMode != 0) {
            if (!Unlock()) return;
            changed = true;
        }
    }
    GAObject lockState;
    fInfo.Get(lockState, GName("LockState"));
    // A set LockState with the password as text in Info is turned into a digest and lock mode 1.
    // Emptying Password and clearing LockState afterwards keeps the plain text out of Info and
    // stops the conversion from running again on the same dictionary.
    if (lockState.GetType() == kGABool && GABool(lockState).GetValue()) {
        GString password;
        GAString stored;
        if (ProfileGetString(fInfo, GName("Password"), stored)) stored.GetText(password);
        GBuffer bytes;
        password.ConvertTo(bytes, GASCIIEncoding::Instance());
        fValid = true;  // the setters work on valid profiles only
        SetPassword(bytes);
        SetLockMode(1);
        const GADoc doc = fRoot.GetDoc();
        fInfo.Put(GName("Password"), GAString(doc, GBuffer(), kGADirect));
        fInfo.Put(GName("LockState"), GABool(doc, false, kGADirect));
        changed = true;
    }
    fValid = true;
    // CopyFrom and the setters above have stamped the current time. Putting the loaded date back
    // into both keys and clearing the flag makes opening a locked profile look like no edit at
    // all.
    if (changed) {
        Touch(lastChanged);
        fModified = false;
    }
}

GFileType* GmProfile::GetFileType() const { return GFileType::FindByKind(2); }

// An invalid profile and a missing key both give an empty text.
void GmProfile::GetInfoText(const char* key, GString& out) const {
    out = GString();
    GAString string;
    if (fValid && ProfileGetString(fInfo, GName(key), string)) string.GetText(out);
}

// An equal text changes neither date nor flag. A missing key is written even for an empty text, so
// the first such call counts as a change and a second one does not.
void GmProfile::SetInfoText(const char* key, const GString& text) {
    if (!fValid) return;
    GString stored;
    GAString string;
    if (ProfileGetString(fInfo, GName(key), string)) {
        string.GetText(stored);
        if (stored == text) return;
    }
    fInfo.Put(GName(key), GAString(fRoot.GetDoc(), text, kGADirect));
    TouchNow();
}

void GmProfile::GetName(GString& out) const { GetInfoText("Name", out); }
void GmProfile::SetName(const GString& name) { SetInfoText("Name", name); }
void GmProfile::GetAuthor(GString& out) const { GetInfoText("Author", out); }
void GmProfile::GetCompany(GString& out) const { GetInfoText("Company", out); }
void GmProfile::GetDescription(GString& out) const { GetInfoText("Creator", out); }
void GmProfile::SetDescription(const GString& description) { SetInfoText("Creator", description); }
void GmProfile::SetAuthor(const GString& author) { SetInfoText("Author", author); }
void GmProfile::SetCompany(const GString& company) { SetInfoText("Company", company); }

void GmProfile::GetLastChanged(GDate& out) const {
    if (!fValid) return;
    // Parsing goes into a copy, so the caller's date survives a missing or unreadable stored date.
    GDate date = out;
    if (ProfileReadDate(fInfo, "LastChanged", date)) out = date;
}

// Writes the same text to both keys, which is the agreement Load tests to notice a foreign change.
// A key that already holds the text is skipped without setting fModified.
void GmProfile::Touch(const GDate& date) {
    if (!fValid) return;
    GBuffer text;
    date.ToPDFString(text);
    for (const char* key : {"LastChanged", "LastChanged2"}) {
        GAString stored;
        GBuffer storedText;
        if (ProfileGetString(fInfo, GName(key), stored)) stored.GetBytes(storedText);
        // The IsValid test tells a stored empty string from a missing key, which has to be
        // written.
        if (storedText == text && stored.IsValid()) continue;
        fInfo.Put(GName(key), GAString(fRoot.GetDoc(), text, kGADirect));
        fModified = true;
    }
}

void GmProfile::TouchNow() {
    Touch(GDate(true));
    // Set outright, because Touch skips equal texts: two edits within the same second give the
    // same date, and the second would otherwise go unnoticed after ClearModified.
    fModified = true;
}

// Both numbers are -1 when the profile is invalid or Version is no number.
void GmProfile::GetVersion(int32_t& major, int32_t& minor) const {
    major = minor = -1;
    if (!fValid) return;
    GAObject version;
    fRoot.Get(version, GName("Version"));
    if (version.GetType() != kGANumber) return;
    // The small additions keep truncation from losing a step to binary rounding. Version 1.5 is
    // stored as 1.00504 and becomes 1.00508 here; the major number is 1 and the minor one is 5.08
    // + 0.001, cut to 5. A value stored without the bias, 1.005, also gives 1 and 5.
    const double d = GANumber(version).GetValue() + kProfileVersionBias;
    major = static_cast<int32_t>(d + 0.001);
    minor = static_cast<int32_t>((d - major) * 1000 + 0.001);
}

void GmProfile::SetVersion(int32_t major, int32_t minor) {
    if (!fValid) return;
    int32_t oldMajor = 0, oldMinor = 0;
    GetVersion(oldMajor, oldMinor);
    // The decoded numbers are compared, so a stored value with a slightly different fraction but
    // the same version is left as it is.
    if (oldMajor == major && oldMinor == minor) return;
    fRoot.Put(GName("Version"), GANumber(fRoot.GetDoc(), minor / 1000.0 + major + kProfileVersionBias, kGADirect));
    TouchNow();
}

int32_t GmProfile::GetGeneration() const {
    int32_t major = -1, minor = -1;
    GetVersion(major, minor);
    return major;
}

// Only records the mode and the change; the enciphering waits for Lock.
void GmProfile::SetLockMode(int32_t mode) {
    if (!fValid) return;
    fLockMode = mode;
    TouchNow();
}

// Keeps a digest, not the password. The lock mode is independent of it and has to be set
// separately.
void GmProfile::SetPassword(const GBuffer& password) {
    if (!fValid) return;
    if (password.IsEmpty()) {
        fPasswordDigest = GBuffer();
    } else {
        GmLock::PasswordDigest(password, fPasswordDigest);
    }
    TouchNow();
}

bool GmProfile::CheckPassword(const GBuffer& password) const {
    if (!IsLocked()) return true;
    if (password.IsEmpty()) return false;
    return GmLock::PasswordMatches(password, fPasswordDigest);
}

bool GmProfile::HasLockData() const { return GmLock::HasLockKeys(fRoot); }

// --- settings -----------------------------------------------------------------

bool GmProfile::GetSettingText(int32_t number, GString& out) const {
    out = GString();
    GAString string;
    if (!fValid || !ProfileGetString(fData, ProfileSettingKey(number), string)) return false;
    string.GetText(out);
    return true;
}

// An absent setting and an empty one look the same here; GetSettingText tells them apart.
GString GmProfile::GetSetting(int32_t number) const {
    GString text;
    GetSettingText(number, text);
    return text;
}

bool GmProfile::GetSettingBytes(int32_t number, GBuffer& out) const {
    out = GBuffer();
    GAString string;
    if (!fValid || !ProfileGetString(fData, ProfileSettingKey(number), string)) return false;
    string.GetBytes(out);
    return true;
}

GBuffer GmProfile::GetSettingBytesValue(int32_t number) const {
    GBuffer bytes;
    GetSettingBytes(number, bytes);
    return bytes;
}

bool GmProfile::GetSettingObject(int32_t number, GAObject& out) const {
    out = GAObject();
    if (!fValid) return false;
    fData.Get(out, ProfileSettingKey(number));
    // A stored null counts as absent.
    return out.IsValid() && out.GetType() != kGANull;
}

bool GmProfile::HasSetting(int32_t number) const { return fValid && fData.Has(ProfileSettingKey(number)); }

// A setting of another type does not compare equal and is replaced. If it was an array of embedded
// lists, its cache entry must go too, or opened lists would outlive their streams.
void GmProfile::SetSettingText(int32_t number, const GString& text) {
    if (!fValid) return;
    GString stored;
    if (GetSettingText(number, stored) && stored == text) return;
    fData.Put(ProfileSettingKey(number), GAString(fRoot.GetDoc(), text, kGADirect));
    fLists.erase(number);
    TouchNow();
}

void GmProfile::SetSettingBytes(int32_t number, const GBuffer& bytes) {
    if (!fValid) return;
    GBuffer stored;
    if (GetSettingBytes(number, stored) && stored == bytes) return;
    fData.Put(ProfileSettingKey(number), GAString(fRoot.GetDoc(), bytes, kGADirect));
    fLists.erase(number);
    TouchNow();
}

// Stores without comparing, so each call on a valid profile counts as a change.
void GmProfile::PutSettingObject(int32_t number, const GAObject& object) {
    if (!fValid) return;
    fData.Put(ProfileSettingKey(number), object);
    fLists.erase(number);
    TouchNow();
}

void GmProfile::RemoveSetting(int32_t number) {
    if (!HasSetting(number)) return;
    fData.Remove(ProfileSettingKey(number));
    fLists.erase(number);
    TouchNow();
}

void GmProfile::ClearSettings() {
    if (!fValid || fData.GetCount() == 0) return;
    fData.Clear();
    DropCaches();
    TouchNow();
}

// Keys are collected first and removed afterwards, because removing entries during the walk would
// disturb the iterator. With a range of 1 to 10 and the keys 3 and 12, only 12 is dropped. Nothing
// is touched when no key falls outside.
void GmProfile::KeepSettings(const GRangeSet& keep) {
    if (!fValid) return;
    GTable<GName> drop;
    {
        GADictIterator it(fData);
        GName key("");
        while (it.NextKey(key)) {
            if (!keep.Contains(key.GetText().ToInt())) drop.Append(key);
        }
    }
    for (int32_t i = 0; i < drop.Count(); ++i) {
        fData.Remove(drop[i]);
        fLists.erase(drop[i].GetText().ToInt());
    }
    if (drop.Count() > 0) TouchNow();
}

// `out` becomes a handle on the stored array, not a copy; the methods for embedded lists change
// the setting through it without putting it back.
bool GmProfile::GetSettingArray(int32_t number, GAArray& out) const {
    GAObject object;
    if (!GetSettingObject(number, object) || object.GetType() != kGAArray) return false;
    out = GAArray(object);
    return true;
}

int32_t GmProfile::GetSettingArrayCount(int32_t number) const {
    GAArray array;
    return GetSettingArray(number, array) ? array.GetCount() : 0;
}

bool GmProfile::GetSettingStream(int32_t number, int32_t index, GAStream& out) const {
    GAArray array;
    if (!GetSettingArray(number, array) || index < 0 || index >= array.GetCount()) return false;
    GAObject element;
    array.Get(element, index);
    if (!element.IsValid() || element.GetType() != kGAStream) return false;
    out = GAStream(element);
    return true;
}

// --- embedded action lists ------------------------------------------------

GmProfile::ListCache& GmProfile::CacheOf(int32_t number) {
    ListCache& cache = fLists[number];
    const size_t count = static_cast<size_t>(GetSettingArrayCount(number));
    if (cache.size() != count) cache.resize(count);
    return cache;
}

void GmProfile::DropCaches() { fLists.clear(); }

// An element that is no stream or has no name still adds an empty text, so positions in `out`
// match the indexes the other methods take.
void GmProfile::GetEmbeddedListNames(int32_t number, GTable<GString>& out) const {
    out.RemoveAll();
    const int32_t count = GetSettingArrayCount(number);
    for (int32_t i = 0; i < count; ++i) {
        GString name;
        GAStream stream;
        if (GetSettingStream(number, i, stream)) {
            GADict dict;
            stream.GetDict(dict);
            GAString string;
            if (ProfileGetString(dict, GName("ActionListName"), string)) string.GetText(name);
        }
        out.Append(name);
    }
}

// The cache owns the result. The pointer lasts until the element is removed, the setting is
// replaced or the caches are dropped; adding or swapping lists moves only the owning pointers, not
// the objects.
GmCachedActionList* GmProfile::GetEmbeddedList(int32_t number, int32_t index) {
    GAStream stream;
    if (!GetSettingStream(number, index, stream)) return nullptr;
    // The index was checked against the array by GetSettingStream, and the cache now has the same
    // length, so the access stays in range.
    ListCache& cache = CacheOf(number);
    std::unique_ptr<GmCachedActionList>& slot = cache[static_cast<size_t>(index)];
    if (!slot) slot.reset(new GmCachedActionList(stream));
    return slot.get();
}

void GmProfile::GetEmbeddedListPath(int32_t number, int32_t index, GPathName& out) {
    GmCachedActionList* list = GetEmbeddedList(number, index);
    out = list ? list->GetPath() : GPathName();
}

GmActionList* GmProfile::GetEmbeddedActionList(int32_t number, int32_t index) {
    GmCachedActionList* list = GetEmbeddedList(number, index);
    return list && list->GetFile() ? list->GetFile()->GetActionList() : nullptr;
}

// The file is checked and read completely before the profile changes, so a file without a valid
// action list leaves no trace.
bool GmProfile::AddEmbeddedList(int32_t number, const GPathName& path) {
    if (!fValid) return false;
    GString name;
    {
        // The scope lets go of the acquired file before its bytes are read below; the name is all
        // that is needed from it.
        GmAcquiredActionList acquired(path);
        if (!acquired.IsValid()) return false;
        acquired.GetActionList()->GetName(name);
    }
    GBuffer bytes;
    {
        GFileInStream in(path);
        GStreamReadAll(in, bytes);
    }
    const GADoc doc = fRoot.GetDoc();
    GAArray array;
    // A setting that is missing or no array is replaced by a new array. It is put in before the
    // cache is sized, since CacheOf looks the array up by number.
    if (!GetSettingArray(number, array)) {
        array = GAArray(doc, kGAIndirect);
        PutSettingObject(number, array);
        fLists.erase(number);
    }
    const GADict dict(doc, kGADirect);
    dict.Put(GName("ActionListName"), GAString(doc, name, kGADirect));
    const GAStream stream(doc, dict, bytes, GTable<GAFilter>(), kGAIndirect);
    // Sized before the append: with two lists stored, the cache has two slots, and array and cache
    // then both grow to three.
    ListCache& cache = CacheOf(number);
    array.Append(stream);
    cache.emplace_back();
    TouchNow();
    return true;
}

void GmProfile::RemoveEmbeddedList(int32_t number, int32_t index) {
    GAArray array;
    if (!GetSettingArray(number, array) || index < 0 || index >= array.GetCount()) return;
    // The cache must be sized before the array shrinks. Removing index 0 of three lists the other
    // way round would first cut off the slot of the last list, and then erase the first as well.
    ListCache& cache = CacheOf(number);
    array.RemoveAt(index);
    cache.erase(cache.begin() + index);
    TouchNow();
}

void GmProfile::SwapEmbeddedLists(int32_t number, int32_t i, int32_t j) {
    GAArray array;
    const int32_t count = GetSettingArray(number, array) ? array.GetCount() : 0;
    if (i < 0 || j < 0 || i >= count || j >= count || i == j) return;
    ListCache& cache = CacheOf(number);
    // Both elements are read before either is written, as the first Put overwrites one of them.
    GAObject a, b;
    array.Get(a, i);
    array.Get(b, j);
    array.Put(i, b);
    array.Put(j, a);
    // Opened lists move with their streams, so a pointer handed out earlier still belongs to the
    // same list.
    std::swap(cache[static_cast<size_t>(i)], cache[static_cast<size_t>(j)]);
    TouchNow();
}

// --- copies, fingerprint, lock ----------------------------------------------

bool GmProfile::CopyFrom(GmProfile& other) {
    if (!fValid || !other.fValid) return false;
    fInfo = GADict();
    fData = GADict();
    DropCaches();
    fLockMode = other.fLockMode;
    fPasswordDigest = other.fPasswordDigest;
    fRoot.Clear();
    GmCopyKeys(other.fRoot, fRoot);
    GAObject object;
    fRoot.Get(object, GName("Info"));
    fInfo = object.GetType() == kGADict ? GADict(object) : GADict(fRoot.GetDoc(), kGAIndirect);
    fRoot.Get(object, GName("Data"));
    fData = object.GetType() == kGADict ? GADict(object) : GADict(fRoot.GetDoc(), kGAIndirect);
    // The copy gets the current date, not that of `other`; Load puts the old date back after
    // unlocking.
    TouchNow();
    return true;
}

// The order of the parts belongs to the result, so moving one changes the fingerprint of an
// unchanged profile. The change dates are left out, so touching a profile does not alter it.
void GmProfile::GetFingerprint(GBuffer& out) {
    GBuffer all;
    GString text;
    for (void (GmProfile::*get)(GString&) const :
         {&GmProfile::GetName, &GmProfile::GetAuthor, &GmProfile::GetCompany, &GmProfile::GetDescription}) {
        (this->*get)(text);
        all.Append(text.Converted(GUTF8Encoding::Instance()));
    }
    all.Append(GBuffer(fLockMode));
    all.Append(fPasswordDigest);
    int32_t major = 0, minor = 0;
    GetVersion(major, minor);
    all.Append(GBuffer(major));
    all.Append(GBuffer(minor));
    if (fData.IsValid()) AppendDictBytes(fData, all);
    MD5HexDigest(all, out);
}

bool GmProfile::Lock() {
    const GmFileMaker make = [](const GPathName& path, bool createNew) {
        return std::unique_ptr<GfmFile>(new GmProfileFile(path, createNew));
    };
    const bool locked = GmLockThroughFile(fRoot, fLockMode, fPasswordDigest, make, [this](GfmFile& file) {
        GmProfile* copy = static_cast<GmProfileFile&>(file).GetProfile();
        if (!copy || !copy->CopyFrom(*this)) return false;
        copy->fPasswordDigest = GBuffer();
        // CopyFrom brought the lock mode along. It has to be 0 before the copy is written, because
        // GmProfileFile::WriteToFile locks a locked profile, which would make another plain copy
        // and so on without end.
        copy->fLockMode = 0;
        // The plain copy carries no earlier enciphered copy.
        GmLock::RemoveLockKeys(copy->fRoot);
        return true;
    });
    // On failure Data is still whole, so the settings are emptied only once the enciphered copy
    // exists. The mode and digest stay set after success, and the settings come back when the root
    // is loaded again.
    if (!locked) return false;
    // The settings live enciphered only.
    fData.Clear();
    DropCaches();
    return true;
}

bool GmProfile::Unlock() {
    if (!IsLocked()) return false;
    const GmFileMaker make = [](const GPathName& path, bool createNew) {
        return std::unique_ptr<GfmFile>(new GmProfileFile(path, createNew));
    };
    GBuffer digest;
    // The digest is filled from the lock keys before the callback runs, and the file has passed
    // IsValid by then, so its profile exists.
    return GmUnlockThroughFile(fRoot, fLockMode, digest, make, [&](GfmFile& file) {
        const int32_t mode = fLockMode;
        const bool wasValid = fValid;
        // Load calls this while the profile is not yet valid, but CopyFrom refuses an invalid
        // target; the mark is lent for the copy and then put back.
        fValid = true;
        const bool copied = CopyFrom(*static_cast<GmProfileFile&>(file).GetProfile());
        fValid = wasValid;
        // The plain copy was written with mode 0 and no digest, and CopyFrom took both over.
        // Restoring them keeps the profile locked for the next save although its settings are now
        // readable.
        fLockMode = mode;
        fPasswordDigest = digest;
        return copied;
    });
}
