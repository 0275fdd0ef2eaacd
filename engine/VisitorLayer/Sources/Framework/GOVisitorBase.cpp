/*
 * Carries the common part of an action through copying, expansion and storage, leaving derived
 * classes to add their own settings. SaveIdentity writes the shared fields and then calls the
 * class's SaveParameters; LoadIdentity mirrors it with LoadParameters, and both make the container
 * reachable during that call. For a colour the value dictionary keeps only a name, while the
 * container keeps a painted path under that name. Colour slots are found by a running key, so a
 * class must load its slots in the order in which it saved them.
 */
#include "GOVisitorBase.h"

#include <memory>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// The family a stored action records: removals and additions are stored as
// changes; control steps are not stored. -1 for none.
int32_t GOVisitorBaseStoredFamily(int32_t family) {
    switch (family) {
        case GOVisitorBase::kFamilyChange:
        // Families 5 and 6 are both written as 1, so the stored number cannot tell them apart from
        // a change. LoadIdentity does not read it back; the family of a loaded action comes from
        // its class's GetFamily.
        case GOVisitorBase::kFamilyRemove:
        case GOVisitorBase::kFamilyAdd:
            return 1;
        case GOVisitorBase::kFamilyCheck:
        case GOVisitorBase::kFamilyInform:
        case GOVisitorBase::kFamilySelect:
        case GOVisitorBase::kFamilyCosmeticGroup:
            return family;
        default:
            // kFamilyControl ends here, and so does a new family until it gets a case above;
            // SaveIdentity then writes no family key.
            return -1;
    }
}

// Makes the remembered language current again when it ends, however it ends.
class GOVisitorBaseLanguageScope {
public:
    GOVisitorBaseLanguageScope() { GStringTable::GetCurrentLanguage(fLanguage); }
    // A destructor is noexcept by default, so an exception leaving it would end the program; hence
    // the catch-all.
    ~GOVisitorBaseLanguageScope() {
        try {
            GStringTable::SetLanguage(fLanguage);
        } catch (...) {
            // Restoring must not replace the exception that ends the walk.
        }
    }
    GOVisitorBaseLanguageScope(const GOVisitorBaseLanguageScope&) = delete;
    GOVisitorBaseLanguageScope& operator=(const GOVisitorBaseLanguageScope&) = delete;

private:
    GString fLanguage;
};

}  // namespace

GOVisitorBase::GOVisitorBase() : fParameters(7) {}

// fValueContainer and fWalkStrategy are left out on purpose of the list and start as null, so a
// copy made during a save or a walk is not tied to either. A new field has to be added here by
// hand, or clones silently get its default.
GOVisitorBase::GOVisitorBase(const GOVisitorBase& other)
    : GOVDefault(other),
      GOVisitorIdentity(other),
      GOVisitorDefaultLogging(other),
      GOVisitorCertify(other),
      fGroupingClass(other.fGroupingClass),
      fParameters(other.fParameters),
      fOwningActionID(other.fOwningActionID),
      fOwningActionName(other.fOwningActionName) {}

GOVisitorBase::~GOVisitorBase() = default;

void GOVisitorBase::SetOwningAction(int32_t identity, const GString& name) {
    fOwningActionID = identity;
    fOwningActionName = name;
}

bool GOVisitorBase::IsReady(GString&) { return true; }

uint32_t GOVisitorBase::GetRequiredPermissions() const { return 0; }

// Ownership passes to this function with the call: if Append throws, the step is deleted before
// the exception goes on, so callers may pass a fresh pointer without guarding it.
void GOVisitorBase::AppendStep(GTable<GOVisitorBase*>& out, GOVisitorBase* step) {
    try {
        out.Append(step);
    } catch (...) {
        delete step;
        throw;
    }
}

void GOVisitorBase::AppendExpansion(GTable<GOVisitorBase*>& out) const { AppendStep(out, Clone()); }

void GOVisitorBase::PrepareRun() {}

void GOVisitorBase::FinishRun() {}

bool GOVisitorBase::GetStoredVersions(const GOValueDict& stored, GTable<int32_t>& out) const {
    out.RemoveAll();
    if (!stored.Has(kKeyVersions)) {
        out.Append(1);
        return true;
    }
    // A table is tried first, then a lone integer, which counts as a table of one: a stored 3
    // gives the list {3}.
    if (stored.GetLongTable(kKeyVersions, out)) return true;
    int32_t single = 0;
    if (stored.GetLong(kKeyVersions, single)) {
        out.Append(single);
        return true;
    }
    return false;
}

void GOVisitorBase::SetParameter(const GBuffer& name, const GValue& value) { fParameters.Set(name, value); }

GValue* GOVisitorBase::FindParameter(const GBuffer& name) { return fParameters.Lookup(name); }

void GOVisitorBase::ReplaceParameter(const GBuffer& name, const GValue& value) {
    // Assigning to the present entry adds nothing to the dictionary, so pointers obtained from
    // FindParameter stay valid, which SetParameter cannot promise for a new name.
    if (GValue* present = fParameters.Lookup(name)) *present = value;
}

void GOVisitorBase::PublishParameters() {}

void GOVisitorBase::UpdateParameters() {}

void GOVisitorBase::ApplyParameters() {}

// Picks the stored version this class can read, or -1 when the entry is unreadable or holds only
// newer ones. An absent key counts as version 1 without being compared with GetVersion.
int32_t GOVisitorBase::GetStoredVersion(const GOValueDict& stored) const {
    if (!stored.Has(kKeyVersions)) return 1;
    GTable<int32_t> versions;
    if (!GetStoredVersions(stored, versions)) return -1;
    const int32_t version = GetVersion();
    // The search runs from the end and takes the first version not above the class's own, so the
    // list must ascend for this to be the highest usable one. With {1, 3, 5} and GetVersion 4, the
    // 5 is passed over and 3 is returned.
    for (int32_t i = versions.Count() - 1; i >= 0; --i) {
        if (versions[i] <= version) return versions[i];
    }
    return -1;
}

namespace {

// Hands the container to the class's own save or load for its duration.
class GOVisitorBaseContainerScope {
public:
    GOVisitorBaseContainerScope(GOContainerFile*& slot, GOContainerFile* container) : fSlot(slot) { fSlot = container; }
    // The slot goes back to null, not to its former value, so two scopes on the same slot must not
    // nest.
    ~GOVisitorBaseContainerScope() { fSlot = nullptr; }
    GOVisitorBaseContainerScope(const GOVisitorBaseContainerScope&) = delete;
    GOVisitorBaseContainerScope& operator=(const GOVisitorBaseContainerScope&) = delete;

private:
    GOContainerFile*& fSlot;
};

}  // namespace

void GOVisitorBase::SaveIdentity(GOValueDict& stored, GOContainerFile* container) {
    stored.PutLong(kKeyIdentity, GetIdentityCode());
    const int32_t family = GOVisitorBaseStoredFamily(GetFamily());
    if (family >= 0) stored.PutLong(kKeyFamily, family);
    // Level 1 is the one that means logging off; LoadIdentity relies on the same reading.
    stored.PutBool(kKeyLoggingOn, GetLevel() != 1);
    GTable<int32_t> versions;
    versions.Append(GetVersion());
    stored.PutLongTable(kKeyVersions, versions);
    stored.PutLong(kKeyFailureLevel, GetFailureLevel());
    // Level -1 gets no key of its own. In a fresh dictionary only the logging flag remains, as
    // true, and LoadIdentity turns that into level 2.
    if (GetLevel() != -1) stored.PutLong(kKeyLevel, GetLevel());
    stored.PutBool(kKeySignOff, GetAllowSignOff());
    const GOVisitorBaseContainerScope scope(fValueContainer, container);
    SaveParameters(stored);
}

void GOVisitorBase::LoadIdentity(const GOValueDict& stored, GOContainerFile* container) {
    int32_t code = -1;
    // The default is set again after a failed read, so the result does not depend on what GetLong
    // leaves in its output. The reads below do the same.
    if (!stored.GetLong(kKeyIdentity, code)) code = -1;
    SetIdentityNumber(code);

    bool on = false;
    if (!stored.GetBool(kKeyLoggingOn, on)) on = false;
    int32_t level = 0;
    if (!stored.GetLong(kKeyLevel, level)) level = on ? 2 : 1;
    // Brings flag and level into agreement. Flag on with level 1 becomes level 2; flag off with
    // level 3 keeps the 3 and switches the flag on. This must come before the failure level is
    // read, because its default depends on the corrected flag: 3 when on, 1 when off.
    if (on && level == 1) level = 2;
    if (!on && level != 1) on = true;

    bool signOff = false;
    if (!stored.GetBool(kKeySignOff, signOff)) signOff = false;
    SetLevel(level);
    SetAllowSignOff(signOff);

    int32_t failure = 0;
    if (!stored.GetLong(kKeyFailureLevel, failure)) failure = on ? 3 : 1;
    SetFailureLevel(failure);

    // The class's settings are loaded last, when identity, level and failure level are already
    // set, and the scope clears the container even if LoadParameters throws.
    const GOVisitorBaseContainerScope scope(fValueContainer, container);
    LoadParameters(stored);
}

void GOVisitorBase::GetLocalizedDescriptions(Descriptions& out) {
    GOVisitorBaseLanguageScope restore;
    // A copy: making a language current may read its files and add tables.
    const GTable<GString> languages = GStringTable::GetAvailableLanguages();
    for (int32_t i = 0; i < languages.Count(); ++i) {
        // GetDescription takes no language argument, so the process-wide language is switched for
        // each entry, and the scope above must already exist before the first switch.
        GStringTable::SetLanguage(languages[i]);
        GString description;
        GetDescription(description);
        out.Append(GPair<GString, GString>(languages[i], description));
    }
}

int32_t GOVisitorBase::GetActionID() const { return GetIdentityCode(); }

int32_t GOVisitorBase::GetCategory() const { return 0; }

namespace {

// The name of the colour slot at `key`: the stored one, else a new unique
// one that is stored.
GBuffer VisitorBaseColorName(GOValueDict& stored, GOContainerFile& container, int32_t key, const GBuffer& defaultName) {
    return GOVisitorBase::SampleName(stored, container, key, defaultName);
}

// The one path of the slot at `key` painted the slot's way, or null.
GOPath* VisitorBaseColorPath(const GOValueDict& stored, GOContainerFile& container, int32_t key, bool stroke,
                             GPtrTable<GOContentObject>& fetched) {
    GBuffer name;
    if (!stored.GetBytes(key, name)) return nullptr;
    container.FetchObjectsToScratch(name, fetched);
    // Anything but exactly one object under the name is refused, as is an object that is no path
    // or is painted the other way: a filled square in a stroke slot gives null.
    if (fetched.Count() != 1) return nullptr;
    GOPath* path = dynamic_cast<GOPath*>(fetched[0]);
    if (!path) return nullptr;
    return (stroke ? path->IsStroked() : path->IsFilled()) ? path : nullptr;
}

// Saves one slot at `key` (the key is not moved on).
void VisitorBaseSaveSlot(GOValueDict& stored, GOContainerFile& container, int32_t key, const GBuffer& defaultName,
                         const GOColorSpec& color, bool stroke) {
    const GBuffer name = VisitorBaseColorName(stored, container, key, defaultName);
    // The path is deleted when this function ends; StoreObject is only lent the pointer.
    const std::unique_ptr<GOPath> path(GOVisitorBase::MakeColorCarrier(color, stroke));
    container.StoreObject(name, path.get());
}

// Loads one slot at `key` (the key is not moved on).
void VisitorBaseLoadSlot(const GOValueDict& stored, GOContainerFile& container, int32_t key, bool stroke,
                         GOColorSpec& out, bool& present) {
    // The flag tells only that the key exists. If no fitting path is found under the name, it
    // stays true and the output keeps the caller's value.
    present = stored.Has(key);
    if (!present) return;
    // The path found is an element of this table, so the table lives here until the colour has
    // been copied out.
    GPtrTable<GOContentObject> fetched(true);
    if (GOPath* path = VisitorBaseColorPath(stored, container, key, stroke, fetched))
        out = stroke ? path->GetStrokeColor() : path->GetFillColor();
}

}  // namespace

GBuffer GOVisitorBase::SampleName(GOValueDict& stored, GOContainerFile& container, int32_t key,
                                  const GBuffer& defaultName) {
    GBuffer name = defaultName;
    // Reusing the stored name makes a repeated save write under the same name again instead of
    // creating another one.
    if (stored.Has(key)) {
        stored.GetBytes(key, name);
    } else {
        container.MakeUniqueId(name);
        stored.PutBytes(key, name, true);
    }
    return name;
}

GOPath* GOVisitorBase::MakeColorCarrier(const GOColorSpec& color, bool stroke) {
    std::unique_ptr<GOPath> path(new GOPath());
    GOSubPath* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(0, 0, 100, 100));
    path->AppendSubPath(square);
    // The paint has to match the slot, since loading accepts only a path that reports itself
    // stroked for a stroke slot or filled for a fill slot.
    if (stroke) {
        path->SetStrokeColor(color);
        path->SetStroked(true);
    } else {
        path->SetFillColor(color);
        path->SetFillRule(2);
    }
    return path.release();
}

void GOVisitorBase::SaveColor(GOValueDict& stored, GOContainerFile* container, int32_t& key,
                              const GBuffer& defaultName, const GOColorSpec& color) {
    if (!container) return;
    if (!color.HasColorSpace()) {
        VisitorBaseColorName(stored, *container, key, defaultName);
        // The missing key is how LoadColor later learns that there was no colour.
        stored.Remove(key);
    } else {
        VisitorBaseSaveSlot(stored, *container, key, defaultName, color, false);
    }
    // The key moves on for a missing colour too, so later slots keep their numbers whatever was
    // set.
    ++key;
}

void GOVisitorBase::LoadColor(const GOValueDict& stored, GOContainerFile* container, int32_t& key, GOColorSpec& out,
                              bool& present) {
    if (!container) return;
    VisitorBaseLoadSlot(stored, *container, key, false, out, present);
    ++key;
}

void GOVisitorBase::SaveFillStrokeColors(GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                         const GBuffer& defaultName, const GOColorSpec& fill, bool hasFill,
                                         const GOColorSpec& stroke, bool hasStroke) {
    if (!container) return;
    // A slot whose flag is off is skipped and its key left untouched, unlike SaveColor, which
    // removes it. Starting at key 10, the fill uses 10, the stroke 11, and the caller continues at
    // 12 in every case.
    if (hasFill) VisitorBaseSaveSlot(stored, *container, key, defaultName, fill, false);
    ++key;
    if (hasStroke) VisitorBaseSaveSlot(stored, *container, key, defaultName, stroke, true);
    ++key;
}

void GOVisitorBase::LoadFillStrokeColors(const GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                         GOColorSpec& fill, bool& hasFill, GOColorSpec& stroke, bool& hasStroke) {
    if (!container) return;
    VisitorBaseLoadSlot(stored, *container, key, false, fill, hasFill);
    ++key;
    VisitorBaseLoadSlot(stored, *container, key, true, stroke, hasStroke);
    ++key;
}

void GOVisitorBase::SaveColorSpace(GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                   const GBuffer& defaultName, GOColorSpaceResource* space) {
    SaveColor(stored, container, key, defaultName, GOColorSpec(space));
}

void GOVisitorBase::LoadColorSpace(const GOValueDict& stored, GOContainerFile* container, int32_t& key,
                                   GSharedObject<GOColorSpaceResource>& out) {
    if (!container) return;
    // Cleared after the container test, so without a container the caller's space is kept, while
    // an absent key gives null.
    out = nullptr;
    GOColorSpec color;
    bool present = false;
    LoadColor(stored, container, key, color, present);
    if (present) out = color.GetColorSpace();
}
