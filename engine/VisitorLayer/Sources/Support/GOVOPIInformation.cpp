/*
 * Finds the OPI dictionary of image and form XObjects and removes, rewrites or checks it. The
 * actions start from GOVOPIDict, which gives an invalid dictionary where there is none, so each
 * tests the result before going on. File names are parsed into GOVOPIFileSpecs, which the host
 * callbacks receive as pointers. For rewriting, a GOVOPIRecord is filled by ReadFrom, renamed by
 * SetFileName and put back by WriteTo, in that order. The visitors act on selected objects only
 * and share one test for whether a hit is logged.
 */
#include "GOVOPIInformation.h"

#include "GADeepCloneStrategy.h"
#include "GADoc.h"
#include "GAString.h"
#include "GAStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"

namespace {

// Null until the host installs a callback. Without one, the rewriting fix does nothing in callback
// mode, and the check looks for the files itself.
GOCallbackChangeOPI* gGOVOPIChangeCallback = nullptr;
GOCallbackCheckOPI* gGOVOPICheckCallback = nullptr;

// A missing value or one that is not a string gives an empty buffer, which the callers treat as an
// absent name.
GBuffer GOVOPIStringBytes(const GAObject& value) {
    GBuffer out;
    if (value.IsValid() && value.GetType() == kGAString) GAString(value).GetBytes(out);
    return out;
}

// An entry of another type counts as an absent version, just like a missing one.
GADict GOVOPISubDict(const GADict& opi, const char* version) {
    GAObject sub;
    opi.Get(sub, GName(version));
    return sub.IsValid() && sub.GetType() == kGADict ? GADict(sub) : GADict();
}

// Hits are logged only when the visitor's level is not 1 and a report database is current; the
// changes themselves do not depend on this.
bool GOVOPILogging(GOVisitorBase& visitor) { return visitor.GetLevel() != 1 && GrReportDatabase::GetCurrent(); }

}  // namespace

// The dictionary of an image or form XObject; invalid for other kinds.
GADict GOVOPIXObjectDict(GOXObject* object) {
    // Null objects and objects without a resource end here too, so GOVOPIDict can be called with
    // either.
    if (!object || !(dynamic_cast<GOImage*>(object) || dynamic_cast<GOForm*>(object)) || !object->GetResource())
        return GADict();
    GADict dict;
    object->GetResource()->GetStream().GetDict(dict);
    return dict;
}

// The XObject's "OPI" dictionary; invalid when it has none.
GADict GOVOPIDict(GOXObject* object) {
    const GADict dict = GOVOPIXObjectDict(object);
    if (!dict.IsValid()) return GADict();
    GAObject opi;
    dict.Get(opi, GName("OPI"));
    return opi.IsValid() && opi.GetType() == kGADict ? GADict(opi) : GADict();
}

// --- file specifications

GOVOPIFileSpec GOVOPIFileSpec::Read(const GAObject& entry) {
    GOVOPIFileSpec spec;
    if (!entry.IsValid()) return spec;
    if (entry.GetType() == kGAString) {
        spec.general = GOVOPIStringBytes(entry);
    } else if (entry.GetType() == kGADict) {
        const GADict dict(entry);
        GAObject value;
        dict.Get(value, GName("F"));
        spec.general = GOVOPIStringBytes(value);
        dict.Get(value, GName("DOS"));
        spec.dosName = GOVOPIStringBytes(value);
        dict.Get(value, GName("Mac"));
        spec.macName = GOVOPIStringBytes(value);
        dict.Get(value, GName("Unix"));
        spec.unixName = GOVOPIStringBytes(value);
    }
    return spec;
}

GBuffer GOVOPIFileSpec::ReportedName() const {
    const GBuffer* name = nullptr;
    // Keeps the first non-empty candidate, so the list's order is the order of preference.
    for (const GBuffer* candidate : {&general, &dosName, &macName, &unixName})
        if (!name && !candidate->IsEmpty()) name = candidate;
    if (!name) return GBuffer("?");
    for (uint8_t separator : {uint8_t('\\'), uint8_t(':'), uint8_t('/')}) {
        // The name is not empty here, so the start index is at least 0. The separators are tried
        // one after the other, not together: "C:\img\a.tif" is cut at the last backslash to
        // "a.tif", and "Disk:a/b.tif" at the colon to "a/b.tif".
        const int32_t at = name->FindLastByte(separator, name->Length() - 1);
        if (at >= 0) return name->Mid(at + 1);
    }
    return *name;
}

GOVOPIFileSpecs GOVOPIFileSpecs::Read(const GADict& opi) {
    GOVOPIFileSpecs specs;
    if (!opi.IsValid()) return specs;
    GAObject entry;
    if (const GADict v13 = GOVOPISubDict(opi, "1.3"); v13.IsValid()) {
        v13.Get(entry, GName("F"));
        specs.v13 = GOVOPIFileSpec::Read(entry);
        // Set by the sub-dictionary alone: a version without a usable "F" entry is still present,
        // with empty names.
        specs.has13 = true;
    }
    if (const GADict v20 = GOVOPISubDict(opi, "2.0"); v20.IsValid()) {
        v20.Get(entry, GName("F"));
        specs.v20 = GOVOPIFileSpec::Read(entry);
        specs.has20 = true;
    }
    return specs;
}

// --- host callbacks

void GOCallbackChangeOPI::Install(GOCallbackChangeOPI* callback) { gGOVOPIChangeCallback = callback; }
GOCallbackChangeOPI* GOCallbackChangeOPI::Installed() { return gGOVOPIChangeCallback; }
void GOCallbackCheckOPI::Install(GOCallbackCheckOPI* callback) { gGOVOPICheckCallback = callback; }
GOCallbackCheckOPI* GOCallbackCheckOPI::Installed() { return gGOVOPICheckCallback; }

// --- the record

void GOVOPIRecord::ReadFrom(const GADict& opi) {
    *this = GOVOPIRecord();
    // The record has already been reset, so an invalid dictionary leaves it without versions and
    // WriteTo then writes nothing.
    if (!opi.IsValid()) return;
    const GOVOPIFileSpecs specs = GOVOPIFileSpecs::Read(opi);
    if (specs.has13) {
        // The versions are bits: a dictionary with both gives 1 | 2 = 3.
        fVersions |= kVersion13;
        fDict13 = GOVOPISubDict(opi, "1.3");
        fName13 = specs.v13.general;
    }
    if (specs.has20) {
        fVersions |= kVersion20;
        fDict20 = GOVOPISubDict(opi, "2.0");
        fName20 = specs.v20.general;
    }
}

// Any version other than kVersion20 sets the 1.3 name. The version bits stay as they are, so
// WriteTo ignores a name given for a version that the record does not have.
void GOVOPIRecord::SetFileName(int32_t version, const GBuffer& name) {
    (version == kVersion20 ? fName20 : fName13) = name;
}

void GOVOPIRecord::WriteTo(const GADict& opi) const {
    if (!opi.IsValid()) return;
    const GADoc doc = opi.GetDoc();
    const struct {
        int32_t version;
        const char* key;
        const GADict* dict;
        const GBuffer* name;
    } versions[] = {{kVersion13, "1.3", &fDict13, &fName13}, {kVersion20, "2.0", &fDict20, &fName20}};
    for (const auto& v : versions) {
        // Versions the record lacks are skipped, and their entries in the target dictionary stay
        // as they are.
        if (!(fVersions & v.version) || !v.dict->IsValid()) continue;
        GAObject copy(*v.dict);
        GADeepCloneStrategy deep;
        // The clone is made for the target's document, so the record's dictionary may come from
        // another one. It also keeps the Put below from changing the record's own dictionary.
        copy.Clone(deep, doc);
        const GADict written(copy);
        // The entry becomes a direct string, whatever form it had before.
        written.Put(GName("F"), GAString(doc, *v.name, kGADirect));
        opi.Put(GName(v.key), written);
    }
}

// --- selection

// --- removal

GOVChangeRemoveOPI::GOVChangeRemoveOPI() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fff000u);
}
void GOVChangeRemoveOPI::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveOPI()); }
void GOVChangeRemoveOPI::GetName(GString& out) const { GStringTable::GetString(400450, out); }
void GOVChangeRemoveOPI::SetUpMessages() { SetMessage(4308125); }

int32_t GOVChangeRemoveOPI::ChangeXObject(GOXObject* object) {
    if (!object || !object->IsSelected() || !GOVOPIDict(object).IsValid()) return 0;
    // Once the entry is gone GOVOPIDict finds nothing, so a second visit to the same XObject
    // returns 0 and logs no further hit.
    GOVOPIXObjectDict(object).Remove(GName("OPI"));
    if (GOVOPILogging(*this)) LogHit();
    return 2;  // its hit is recorded above
}

// --- rewriting

GOVChangeOpiInfo::GOVChangeOpiInfo() : fCallbackMode(true) {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fff000u);
}

// Delegates for the strategy, identity and category, then leaves the callback mode which that
// constructor sets.
GOVChangeOpiInfo::GOVChangeOpiInfo(const GOVOPIRecord& record) : GOVChangeOpiInfo() {
    fRecord = record;
    fCallbackMode = false;
}

void GOVChangeOpiInfo::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOpiInfo(GOVOPIRecord())); }
void GOVChangeOpiInfo::GetName(GString& out) const { GStringTable::GetString(410375, out); }
void GOVChangeOpiInfo::SetUpMessages() { SetMessage(4308126); }

int32_t GOVChangeOpiInfo::ChangeXObject(GOXObject* object) {
    if (!object || !object->IsSelected()) return 0;
    const GADict opi = GOVOPIDict(object);
    if (!opi.IsValid()) return 0;
    if (fCallbackMode) {
        GOCallbackChangeOPI* callback = GOCallbackChangeOPI::Installed();
        if (!callback) return 0;
        // The callback gets pointers into this local, so they are valid only during the call.
        const GOVOPIFileSpecs specs = GOVOPIFileSpecs::Read(opi);
        GBuffer new13, new20;
        if ((*callback)(specs.has13 ? &specs.v13 : nullptr, specs.has20 ? &specs.v20 : nullptr, new13, new20) == 1)
            return 0;
        // Two empty names mean no change: nothing is written and no hit is logged.
        if (new13.IsEmpty() && new20.IsEmpty()) return 0;
        // Must come before SetFileName, because ReadFrom resets the record and would drop the new
        // names. It also clears what the previous XObject left; a version whose new name is empty
        // keeps the general name read here.
        fRecord.ReadFrom(opi);
        if (!new13.IsEmpty()) fRecord.SetFileName(GOVOPIRecord::kVersion13, new13);
        if (!new20.IsEmpty()) fRecord.SetFileName(GOVOPIRecord::kVersion20, new20);
    }
    fRecord.WriteTo(opi);
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    // The innermost content on the stack is the one marked; the stack may be empty or its top
    // null.
    if (!contents.IsEmpty() && contents[contents.Count() - 1]) contents[contents.Count() - 1]->MarkModified();
    if (GOVOPILogging(*this)) LogHit();
    return 2;  // its hit is recorded above
}

// --- check

GOVCheckCallbackOPI::GOVCheckCallbackOPI() {
    GetStrategy().AddTypes(GOTypeSet(85));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    SetSelection(new GOVSelectObjectsWithOPI());
}
void GOVCheckCallbackOPI::Register() { GOVRegistry::RegisterPrototype(new GOVCheckCallbackOPI()); }
void GOVCheckCallbackOPI::GetName(GString& out) const { GStringTable::GetString(400455, out); }
void GOVCheckCallbackOPI::SetUpMessages() { SetMessage(4301140); }

int32_t GOVCheckCallbackOPI::CountMissing(const GOVOPIFileSpecs& specs) {
    // The host's answer replaces the file test entirely and is returned unchanged.
    if (GOCallbackCheckOPI* callback = GOCallbackCheckOPI::Installed())
        return (*callback)(specs.has13 ? &specs.v13 : nullptr, specs.has20 ? &specs.v20 : nullptr);
    int32_t missing = 0;
    for (const GOVOPIFileSpec* spec : {specs.has13 ? &specs.v13 : nullptr, specs.has20 ? &specs.v20 : nullptr}) {
        if (!spec) continue;
        const GBuffer& path = spec->PlatformPath();
        // An empty path counts as missing. If the 1.3 file exists and version 2.0 names none, the
        // result is 1.
        if (path.IsEmpty() || !GFileSystem::FileExistsNoThrow(GPathName(path.CString()))) ++missing;
    }
    return missing;
}

void GOVCheckCallbackOPI::LogXObject(GOXObject* object) {
    // The selection set in the constructor decides which XObjects are checked; without a GOVSelect
    // nothing is reported.
    GOVSelect* selection = dynamic_cast<GOVSelect*>(GetSelection());
    if (!object || !object->IsSelected() || !selection || !selection->SelectXObject(object)) return;
    const GADict opi = GOVOPIDict(object);
    if (!opi.IsValid()) return;
    const GOVOPIFileSpecs specs = GOVOPIFileSpecs::Read(opi);
    if (CountMissing(specs) < 1 || !GOVOPILogging(*this)) return;
    const GOVOPIFileSpec& named = specs.has13 ? specs.v13 : specs.v20;
    // With neither version present CountMissing's own test gives 0, so "?" for that case is
    // reached only through a host callback that answers 1 or more.
    const GBuffer name = specs.has13 || specs.has20 ? named.ReportedName() : GBuffer("?");
    LogHitWithText(GBuffer("OPIPath"), GString(name.CString()));
}
