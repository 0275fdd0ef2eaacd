/*
 * Gives typed access to an action list stored as a dictionary. Load checks that dictionary and
 * sets fValid, which most other methods test first; CreateNew fills an empty one. The setters end
 * by stamping the change date under several keys, and Load compares these to notice edits made by
 * another program. Lock hands a plain copy to a second action list file to be enciphered, and
 * Unlock brings it back through CopyFrom. Objects belonging to an action live in the container,
 * under ids that the action holds.
 */
#include "GmActionList.h"

#include <memory>
#include <utility>

#include "GABool.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GException.h"
#include "GFileType.h"
#include "GName.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GTable.h"
#include "GmActionListFile.h"
#include "GmLock.h"
#include "GmMutatorSupport.h"

namespace {

// The highest version that Load accepts: 1.5 passes, 2.0 makes the list invalid.
constexpr double kActionListMaxVersion = 1.9999;

}  // namespace

// An engine exception does not leave the constructor; it gives an invalid list, so callers must
// check validity.
GmActionList::GmActionList(const GADict& root, GOContainerFile* container) : fRoot(root), fContainer(container) {
    try {
        Load();
    } catch (const GException&) {
        fValid = false;
    }
}

GmActionList::GmActionList(const GADoc& doc, GOContainerFile* container) : fContainer(container) {
    try {
        // Makes its own root as an indirect object of the document, whereas the other constructor
        // wraps one that exists.
        fRoot = GADict(doc, kGAIndirect);
        CreateNew();
    } catch (const GException&) {
        fValid = false;
    }
}

GmActionList::~GmActionList() = default;

// Builds a second list from the new root and swaps the members, so pointers to this object stay
// good while its old state dies with the temporary one. Without a valid root the list becomes
// empty and invalid. A member added to the class needs a line in both halves, or it keeps its
// value from the former file.
void GmActionList::Reload(const GADict& root, GOContainerFile* container) {
    std::unique_ptr<GmActionList> fresh(root.IsValid() ? new GmActionList(root, container) : nullptr);
    if (!fresh) {
        fRoot = GADict();
        fContainer = container;
        fInfo.reset();
        fGlobalChange.reset();
        fValid = false;
        fModified = false;
        fDropGlobalChange = false;
        fChangedElsewhere = false;
        fData = GAArray();
        fCosmetics = GAArray();
        fLockMode = 0;
        fPasswordDigest.Clear();
        return;
    }
    std::swap(fRoot, fresh->fRoot);
    std::swap(fContainer, fresh->fContainer);
    std::swap(fInfo, fresh->fInfo);
    std::swap(fGlobalChange, fresh->fGlobalChange);
    std::swap(fValid, fresh->fValid);
    std::swap(fModified, fresh->fModified);
    std::swap(fDropGlobalChange, fresh->fDropGlobalChange);
    std::swap(fChangedElsewhere, fresh->fChangedElsewhere);
    std::swap(fData, fresh->fData);
    std::swap(fCosmetics, fresh->fCosmetics);
    std::swap(fLockMode, fresh->fLockMode);
    std::swap(fPasswordDigest, fresh->fPasswordDigest);
}

void GmActionList::CreateNew() {
    const GADoc doc = fRoot.GetDoc();
    fRoot.Clear();
    fRoot.Put(GName("Type"), GAName(doc, GBuffer("ActionList"), kGADirect));
    fRoot.Put(GName("Creator"), GAName(doc, GBuffer("Wayhold"), kGADirect));
    fRoot.Put(GName("Version"), GANumber(doc, 1, kGADirect));
    fRoot.Put(GName("IDWithinDatabase"), GANumber(doc, 0, kGADirect));
    const GADict info(doc, kGAIndirect);
    fRoot.Put(GName("Info"), info);
    fInfo.reset(new GOValueDict(info));
    // Only this stamp is written here; the other two come with the first Touch. Load skips a stamp
    // that is missing, so a new list is not taken for one changed elsewhere.
    fInfo->PutDate(GName("LastChanged"), GDate(true));
    fValid = true;
    fModified = true;
}

void GmActionList::Load() {
    // Stays false until the end, so each early return below leaves the list invalid.
    fValid = false;
    if (!GmIsName(fRoot, "Type", "ActionList") || !GmIsName(fRoot, "Creator", "Wayhold")) return;
    GAObject version;
    fRoot.Get(version, GName("Version"));
    if (!version.IsValid() || version.GetType() != kGANumber || GANumber(version).GetValue() > kActionListMaxVersion) {
        return;
    }
    GAObject info;
    fRoot.Get(info, GName("Info"));
    if (!info.IsValid() || info.GetType() != kGADict) return;
    fInfo.reset(new GOValueDict(GADict(info)));
    GDate lastChanged;
    if (!fInfo->GetDate(GName("LastChanged"), lastChanged)) return;

    // Touch writes the same date under all three keys. A program that updates only LastChanged
    // leaves the others behind, which shows that it was there. A missing stamp is not taken as a
    // sign of change.
    GDate stamp;
    if (fInfo->GetDate(GName("LastChanged2"), stamp) && !GmSameDateText(stamp, lastChanged)) {
        // Another program changed the file: its lock keys cannot be
        // trusted. A locked list has nothing else left, so it is invalid
        // rather than a valid empty list.
        GAObject mode;
        fRoot.Get(mode, GName("Elm"));
        // Worked out before RemoveLockKeys, while the mode can still be read.
        const bool hadLockedContent = mode.GetType() == kGANumber && GANumber(mode).GetLong() != 0;
        GmLock::RemoveLockKeys(fRoot);
        if (hadLockedContent) return;
    }
    // A difference in the third stamp is only remembered; the list still loads.
    if (fInfo->GetDate(GName("LastChanged3"), stamp) && !GmSameDateText(stamp, lastChanged)) {
        fChangedElsewhere = true;
    }

    bool changed = false;
    if (fRoot.Has(GName("Elm"))) {
        GAObject mode;
        fRoot.Get(mode, GName("Elm"));
        if (mode.GetType() != kGANumber) return;
        fLockMode = GANumber(mode).GetLong();
        if (fLockMode != 0) {
            // Runs while fValid is still false; Unlock raises it for the length of its copy. If it
            // fails the list stays invalid, as its actions are not readable.
            if (!Unlock()) return;
            changed = true;
        }
    }
    // Turns a lock kept as a flag and a password text in the info dictionary into a digest and
    // lock mode 1. The text is then emptied and the flag cleared, so once the list is saved this
    // step is not repeated at the next load.
    bool oldLock = false;
    if (fInfo->GetBool(GName("LockState"), oldLock) && oldLock) {
        GString password;
        fInfo->GetString(GName("Password"), password);
        GBuffer bytes;
        password.ConvertTo(bytes, GASCIIEncoding::Instance());
        fValid = true;  // the setters work on valid lists only
        SetPassword(bytes);
        SetLockMode(1);
        fInfo->PutString(GName("Password"), GString());
        fInfo->PutBool(GName("LockState"), false);
        changed = true;
    }
    GAObject data;
    fRoot.Get(data, GName("Data"));
    // A list without a data array is accepted, and GetArray adds one when needed. If there is one,
    // each element must be a dictionary, since GetAction reads it as such.
    if (data.IsValid() && data.GetType() == kGAArray) {
        const GAArray array(data);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            if (element.GetType() != kGADict) {
                fValid = false;
                return;
            }
        }
    }
    // Unlocking and the setters above stamped the current time. Putting the file's own date back
    // keeps mere opening from changing it.
    if (changed) Touch(lastChanged);
    // Has to follow Touch, which sets the mark: what was converted while loading does not count as
    // an edit.
    fModified = false;
    fValid = true;
}

GFileType* GmActionList::GetFileType() const { return GFileType::FindByKind(5); }

// The text is emptied first, so an invalid list or a missing key gives an empty string rather than
// the caller's old one.
void GmActionList::GetInfoText(const char* key, GString& out) const {
    out = GString();
    if (!fValid || !fInfo) return;
    fInfo->GetString(GName(key), out);
}

void GmActionList::SetInfoText(const char* key, const GString& text) {
    if (!fValid) return;
    fInfo->PutString(GName(key), text);
    TouchNow();
}

void GmActionList::GetName(GString& out) const { GetInfoText("Name", out); }
void GmActionList::SetName(const GString& name) { SetInfoText("Name", name); }
void GmActionList::GetAuthor(GString& out) const { GetInfoText("Author", out); }
void GmActionList::GetCompany(GString& out) const { GetInfoText("Company", out); }
void GmActionList::GetDescription(GString& out) const { GetInfoText("Description", out); }
void GmActionList::SetDescription(const GString& description) { SetInfoText("Description", description); }
void GmActionList::SetAuthor(const GString& author) { SetInfoText("Author", author); }
void GmActionList::SetCompany(const GString& company) { SetInfoText("Company", company); }

// Unlike the text getters, this leaves out as it was when the list is invalid or has no date.
// Reading into a local keeps a failed read from altering it.
void GmActionList::GetLastChanged(GDate& out) const {
    if (!fValid || !fInfo) return;
    GDate date = out;
    if (fInfo->GetDate(GName("LastChanged"), date)) out = date;
}

void GmActionList::Touch(const GDate& date) {
    if (!fInfo) return;
    for (const char* key : {"LastChanged", "LastChanged2", "LastChanged3"}) fInfo->PutDate(GName(key), date);
    // The record must carry the list's date, because GetGlobalChangeInfo drops one whose date
    // differs. It is fetched from the info dictionary, as fGlobalChange may not have been filled
    // yet.
    GAObject record;
    fInfo->GetObject(GName("GlobalChangeInfo"), record);
    if (record.IsValid() && record.GetType() == kGADict) GOValueDict(GADict(record)).PutDate(GName("LastChanged"), date);
    fModified = true;
}

void GmActionList::TouchNow() { Touch(GDate(true)); }

// Gives -1 for both numbers when the list is invalid or its version is not a number.
void GmActionList::GetVersion(int32_t& major, int32_t& minor) const {
    major = minor = -1;
    if (!fValid) return;
    GAObject version;
    fRoot.Get(version, GName("Version"));
    if (version.GetType() != kGANumber) return;
    const double v = GANumber(version).GetValue();
    major = static_cast<int32_t>(v);
    // The small addend makes up for binary rounding before the cut to an integer. Version 1.001 is
    // stored slightly low, so (v - 1) * 1000 is about 0.9999999; with 0.001 added it gives minor
    // 1, without it 0.
    minor = static_cast<int32_t>((v - major) * 1000 + 0.001);
}

void GmActionList::SetVersion(int32_t major, int32_t minor) {
    if (!fValid) return;
    int32_t oldMajor = 0, oldMinor = 0;
    GetVersion(oldMajor, oldMinor);
    // An equal version returns early, so the change date and the modified mark stay as they are.
    if (oldMajor == major && oldMinor == minor) return;
    fRoot.Put(GName("Version"), GANumber(fRoot.GetDoc(), minor / 1000.0 + major, kGADirect));
    TouchNow();
}

// Only records the mode and stamps the list; the enciphering is done by Lock.
void GmActionList::SetLockMode(int32_t mode) {
    if (!fValid) return;
    fLockMode = mode;
    TouchNow();
}

void GmActionList::SetPassword(const GBuffer& password) {
    if (!fValid) return;
    // An empty password keeps the digest already held, though the list is stamped all the same.
    if (!password.IsEmpty()) GmLock::PasswordDigest(password, fPasswordDigest);
    TouchNow();
}

bool GmActionList::CheckPassword(const GBuffer& password) const {
    if (!IsLocked()) return true;
    return GmLock::PasswordMatches(password, fPasswordDigest);
}

// Fetches the record on first use and keeps it. The returned object belongs to this list and is
// gone after the record is removed or replaced, or after CopyFrom or Reload, so callers should not
// hold on to it.
GOValueDict* GmActionList::GetGlobalChangeInfo() {
    if (!fValid) return nullptr;
    if (!fGlobalChange) {
        GAObject record;
        fInfo->GetObject(GName("GlobalChangeInfo"), record);
        if (!record.IsValid() || record.GetType() != kGADict) return nullptr;
        fGlobalChange.reset(new GOValueDict(GADict(record)));
        GDate own, list;
        const bool hasOwn = fGlobalChange->GetDate(GName("LastChanged"), own);
        const bool hasList = fInfo->GetDate(GName("LastChanged"), list);
        // A record dated differently from the list, or when only one of the two has a date,
        // describes another state and is removed. That also resets fGlobalChange, so the caller
        // gets null, and it stamps the list, so this getter can mark it modified.
        if (hasOwn != hasList || (hasOwn && !GmSameDateText(own, list))) RemoveGlobalChangeInfo();
    }
    return fGlobalChange.get();
}

void GmActionList::SetGlobalChangeInfo(const GADict& record) {
    if (!fValid) return;
    RemoveGlobalChangeInfo();
    fInfo->PutObject(GName("GlobalChangeInfo"), record);
    fDropGlobalChange = false;
    // Stamped after the record is in place, so that it receives the list's date; otherwise the
    // next GetGlobalChangeInfo would find a mismatch and drop it.
    TouchNow();
}

void GmActionList::RemoveGlobalChangeInfo() {
    if (!fValid) return;
    if (!fInfo->Has(GName("GlobalChangeInfo"))) return;
    fInfo->Remove(GName("GlobalChangeInfo"));
    fGlobalChange.reset();
    fDropGlobalChange = false;
    TouchNow();
}

bool GmActionList::HasLockData() const { return GmLock::HasLockKeys(fRoot); }

// Looks the array up once and then answers from the cache. Whoever replaces the contents of fRoot
// must reset the caches too, as CopyFrom does, or the old array keeps being returned.
GAArray GmActionList::GetArray(const char* key, GAArray& cache) {
    if (cache.IsValid()) return cache;
    GAObject object;
    fRoot.Get(object, GName(key));
    if (object.IsValid() && object.GetType() == kGAArray) {
        cache = GAArray(object);
    } else {
        // A missing key or a value of another type is replaced by an empty array, put into the
        // root at once so that later additions belong to the list. Reading a count can therefore
        // add a key, without setting the modified mark.
        cache = GAArray(fRoot.GetDoc(), kGADirect);
        fRoot.Put(GName(key), cache);
    }
    return cache;
}

GAArray GmActionList::GetData() { return GetArray("Data", fData); }
GAArray GmActionList::GetCosmetics() { return GetArray("Cosmetics", fCosmetics); }

int32_t GmActionList::GetActionCount() { return fValid ? GetData().GetCount() : 0; }
int32_t GmActionList::GetCosmeticCount() { return fValid ? GetCosmetics().GetCount() : 0; }

// An index out of range leaves out untouched; callers here pass a fresh dictionary and test
// IsBound.
void GmActionList::GetAction(int32_t index, GOValueDict& out) {
    if (index < 0 || index >= GetActionCount()) return;
    GADict action;
    GetData().GetDict(action, index);
    out.SetDict(action);
}

void GmActionList::GetCosmetic(int32_t index, GOValueDict& out) {
    if (index < 0 || index >= GetCosmeticCount()) return;
    GADict entry;
    GetCosmetics().GetDict(entry, index);
    out.SetDict(entry);
}

void GmActionList::ClearData() {
    // The ids of the stored objects are found only in the actions, so the container is cleared
    // before the array is.
    for (int32_t i = 0; i < GetActionCount(); ++i) RemoveRepositoryEntries(i);
    GetData().Clear();
}

void GmActionList::ClearCosmetics() { GetCosmetics().Clear(); }

void GmActionList::RemoveRepositoryEntries(int32_t index) {
    if (!fContainer) return;
    GOValueDict action;
    GetAction(index, action);
    if (!action.IsBound()) return;
    // Each key in this range may hold the id of objects in the container; keys that the action
    // lacks are skipped.
    for (int32_t key = kFirstRepositoryKey; key <= kLastRepositoryKey; ++key) {
        GBuffer id;
        if (action.GetBytes(key, id)) fContainer->RemoveObjects(id);
    }
}

// Adds nothing to out when there is no container, no such action or no id under the key.
void GmActionList::FetchRepositoryObjects(int32_t index, int32_t key, GPtrTable<GOContentObject>& out) {
    if (!fContainer) return;
    GOValueDict action;
    GetAction(index, action);
    GBuffer id;
    if (action.IsBound() && action.GetBytes(key, id)) fContainer->FetchObjectsToScratch(id, out);
}

// Replaces everything in this list with the other's content, including lock mode and digest, and
// copies the container objects too. Both lists must be valid, otherwise nothing is changed.
bool GmActionList::CopyFrom(GmActionList& other) {
    if (!fValid || !other.fValid) return false;
    // Comes before the root is cleared, because the old ids are read from the old actions.
    for (int32_t i = 0; i < GetActionCount(); ++i) RemoveRepositoryEntries(i);
    fInfo.reset();
    fGlobalChange.reset();
    // The cached arrays belong to the old content; if kept, GetArray would go on returning them
    // after the keys are copied.
    fData = GAArray();
    fCosmetics = GAArray();
    fLockMode = other.fLockMode;
    fPasswordDigest = other.fPasswordDigest;
    fDropGlobalChange = other.fDropGlobalChange;
    fChangedElsewhere = other.fChangedElsewhere;

    const GADoc doc = fRoot.GetDoc();
    fRoot.Clear();
    GmCopyKeys(other.fRoot, fRoot);
    GAObject info;
    fRoot.Get(info, GName("Info"));
    fInfo.reset(new GOValueDict(info.GetType() == kGADict ? GADict(info) : GADict(doc, kGAIndirect)));

    for (int32_t i = 0; i < GetActionCount(); ++i) {
        GOValueDict action;
        GetAction(i, action);
        for (int32_t key = kFirstRepositoryKey; key <= kLastRepositoryKey; ++key) {
            GBuffer id;
            if (!action.GetBytes(key, id)) continue;
            const GBuffer originalId = id;
            // The copied action still holds the other list's id. If this container already has
            // objects under it, a new id is made and written into the action, so the two sets do
            // not mix.
            if (fContainer && fContainer->HasObjects(id)) {
                fContainer->RenewId(id);
                action.PutBytes(key, id, true);
            }
            GPtrTable<GOContentObject> objects(true);
            if (other.fContainer) {
                GOValueDict otherAction;
                // The id is read again from the other list's own action, since the one here may
                // just have been renewed and would find nothing there.
                other.GetAction(i, otherAction);
                GBuffer otherId;
                if (otherAction.IsBound() && otherAction.GetBytes(key, otherId)) {
                    other.fContainer->FetchObjectsToScratch(otherId, objects);
                }
            }
            if (objects.Count() > 0 && fContainer) fContainer->StoreObjects(id, objects);
        }
    }
    TouchNow();
    return true;
}

// The callback fills a second list file with the plain content, and GmLockThroughFile works on
// this root with the mode and digest held here.
bool GmActionList::Lock() {
    const GmFileMaker make = [](const GPathName& path, bool createNew) {
        return std::unique_ptr<GfmFile>(new GmActionListFile(path, createNew));
    };
    const bool locked = GmLockThroughFile(fRoot, fLockMode, fPasswordDigest, make, [this](GfmFile& file) {
        GmActionList* copy = static_cast<GmActionListFile&>(file).GetActionList();
        if (!copy || !copy->CopyFrom(*this)) return false;
        // CopyFrom has just brought the digest and mode along; the copy inside must not count as
        // locked itself.
        copy->fPasswordDigest = GBuffer();
        copy->fLockMode = 0;
        // The plain copy carries no earlier enciphered copy.
        GmLock::RemoveLockKeys(copy->fRoot);
        return true;
    });
    // Nothing has been cleared yet, so a failed lock keeps the plain actions.
    if (!locked) return false;
    // Every plaintext copy of the actions goes, whether or not this object
    // fetched the arrays: a locked file never carries them.
    GetData().Clear();
    GetCosmetics().Clear();
    return true;
}

// Answers false for a list that is not locked. Otherwise the content is copied in from the second
// list file, which Load needs before it can check the data array.
bool GmActionList::Unlock() {
    if (!IsLocked()) return false;
    const GmFileMaker make = [](const GPathName& path, bool createNew) {
        return std::unique_ptr<GfmFile>(new GmActionListFile(path, createNew));
    };
    GBuffer digest;
    return GmUnlockThroughFile(fRoot, fLockMode, digest, make, [&](GfmFile& file) {
        // CopyFrom refuses an invalid list and takes over the mode of its source. During Load this
        // list is not valid yet, so fValid is raised for the call and then put back. The mode is
        // put back too: a list locked with mode 1 would otherwise take the plain copy's 0 and no
        // longer count as locked.
        const int32_t mode = fLockMode;
        const bool wasValid = fValid;
        fValid = true;
        const bool copied = CopyFrom(*static_cast<GmActionListFile&>(file).GetActionList());
        fValid = wasValid;
        fLockMode = mode;
        fPasswordDigest = digest;
        return copied;
    });
}
