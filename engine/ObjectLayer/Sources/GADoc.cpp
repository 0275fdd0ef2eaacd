/*
 * Implements the document handle by forwarding calls to the GADocImp behind it, through Imp(),
 * which throws when the handle holds no document. Opening goes through the document factory,
 * either for a file by path or for a new document when Open is called on an empty handle. The
 * handle adds the date entries of the Info dictionary and a lookup of revisions by approximate
 * offset. Its own state is fModDateSet, which links SetModDate to the next Save.
 */
#include "GADoc.h"

#include <cstdlib>

#include "GADict.h"
#include "GADocFactory.h"
#include "GADocImp.h"
#include "GADocSaveParams.h"
#include "GASaveStamp.h"
#include "GAException.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GName.h"
#include "GPathName.h"

namespace {

const int32_t kCannotOpenDocument = 1000127;

// Turns a missing factory into an exception, so callers can use the result without a test.
GADocFactory* FactoryOrFail() {
    GADocFactory* factory = GetDocFactory();
    if (!factory) throw GAExLowLevelNative(kCannotOpenDocument);
    return factory;
}

GADocImp* OpenFile(const GPathName& path, const GBuffer& options, int32_t mode) {
    // The scope is a named local so that it stays alive until OpenDocument has returned or thrown;
    // it also covers a missing factory.
    GExceptionContextScope context(path);
    return FactoryOrFail()->OpenDocument(path, options, mode);
}

}  // namespace

GADoc::GADoc() : GAObject(EmptyTag()), fModDateSet(0) {}

GADoc::GADoc(const GPathName& path) : GADoc(path, GBuffer(), 1) {}

// Delegating to the empty constructor first means that the handle is complete and empty if opening
// the file throws.
GADoc::GADoc(const GPathName& path, const GBuffer& options, int32_t mode) : GADoc() {
    GADocImp* doc = OpenFile(path, options, mode);
    *this = GADoc(doc);
}

// The new handle starts with fModDateSet at 0, even when the object came from a handle whose date
// was already set.
GADoc::GADoc(const GAObject& object) : GADoc() {
    if (!object.IsValid() || !object.GetObjectImp()->AsDoc()) throw GAExWrongObjectType();
    GAObject::operator=(object);
}

// A null pointer is accepted and passed on as a null object; later calls that go through Imp()
// then throw.
GADoc::GADoc(GADocImp* doc) : GAObject(doc ? doc->GetObjectImp() : nullptr), fModDateSet(0) {}

GADoc::GADoc(GAObjectImp* docObject, uint8_t modDateSet) : GAObject(docObject), fModDateSet(modDateSet) {}

// The leading :: selects the global function; without it this method would call itself.
GADoc GADoc::GetScratchDoc() { return ::GetScratchDoc(); }

GADocImp* GADoc::GetDocImp() const { return fImp ? fImp->AsDoc() : nullptr; }

GADocImp* GADoc::Imp() const {
    GADocImp* doc = GetDocImp();
    if (!doc) throw GAExWrongObjectType();
    return doc;
}

// On a handle that already holds a document this only forwards. An empty handle gets a new
// document, which is given a creation date unless the factory's document already has one.
void GADoc::Open() {
    if (IsValid()) {
        Imp()->Open();
        return;
    }
    GADocImp* doc = FactoryOrFail()->NewDocument();
    *this = GADoc(doc);
    GDate existing;
    if (!GetCreationDate(existing)) SetCreationDate(GASaveStampNow());
}

void GADoc::Close() const { Imp()->Close(); }

int64_t GADoc::Save(const GADocSaveParams& params) {
    // A date set through SetModDate on this handle is kept; otherwise the current stamp is
    // written. The flag belongs to the handle, so a date set through another handle to the same
    // document does not count here.
    if (!fModDateSet) SetModDate(GASaveStampNow());
    const int64_t result = Imp()->Save(params);
    // Cleared only after a successful save, so that the next one stamps a new date. If Save
    // throws, the flag stays set and a retry keeps the same date.
    fModDateSet = 0;
    return result;
}

void GADoc::SetCreationDate(const GDate& date) const {
    GADict info;
    Imp()->GetOrCreateInfo(info);
    GBuffer text;
    date.ToPDFString(text);
    info.Put(GName("CreationDate"), GAString(*this, text, kGADirect));
}

void GADoc::SetModDate(const GDate& date) {
    GADict info;
    Imp()->GetOrCreateInfo(info);
    GBuffer text;
    date.ToPDFString(text);
    info.Put(GName("ModDate"), GAString(*this, text, kGADirect));
    // Set last, so a failure while writing the entry does not make Save skip its own stamp. This
    // is also why the method is not const, unlike SetCreationDate.
    fModDateSet = 1;
}

bool GADoc::GetCreationDate(GDate& out) const {
    GADocImp* doc = Imp();
    // HasInfo is asked first, so a document without Info answers false before GetInfo is called.
    if (!doc->HasInfo()) return false;
    GAObject infoObject;
    doc->GetInfo(infoObject);
    const GADict info(infoObject);
    GAObject value;
    info.Get(value, GName("CreationDate"));
    // An absent key gives the null object, so it ends here together with entries of another type.
    // An Info object that is not a dictionary has already thrown in the GADict constructor.
    if (value.GetType() != kGAString) return false;
    GBuffer bytes;
    GAString(value).GetBytes(bytes);
    out.ParsePDFDate(bytes);
    return true;
}

GAUndoManager& GADoc::GetUndoManager() const { return Imp()->GetUndoManager(); }

// The result can be null: GADictIterator tests for this and then walks an in-memory dictionary
// directly. Callers that create objects dereference it and need a document that has a factory.
GAObjectFactory* GADoc::GetObjectFactory() const { return Imp()->GetObjectFactory(); }

int64_t GADoc::GetObjectOffset(const GAObject& object) const {
    // A direct object has no offset of its own, so it answers 0 without asking the document.
    if (object.IsDirect()) return 0;
    return Imp()->GetObjectOffset(static_cast<int32_t>(object.GetObjectNumber()), object.GetGeneration());
}

int64_t GADoc::GetObjectOffset(int32_t number, int32_t generation) const {
    return Imp()->GetObjectOffset(number, generation);
}

GTable<int64_t>& GADoc::GetRevisionOffsets(GTable<int64_t>& out) const {
    try {
        Imp()->GetRevisionOffsets(out);
    } catch (const GAException&) {
        // Drops whatever was filled in before the failure, so callers see a full list or an empty
        // one.
        out.RemoveAll();
    }
    return out;
}

int32_t GADoc::FindRevision(int64_t offset) const {
    GTable<int64_t> offsets;
    GetRevisionOffsets(offsets);
    for (int32_t i = 0; i < offsets.Count(); ++i) {
        // Offsets near the 64-bit limits must not overflow the difference.
        const uint64_t a = static_cast<uint64_t>(offsets[i]);
        const uint64_t b = static_cast<uint64_t>(offset);
        const uint64_t difference = offsets[i] >= offset ? a - b : b - a;
        // Accepts up to 6 bytes on either side: for a stored offset of 1000, the offsets 994 to
        // 1006 match and 1007 does not. The first match wins, even if a later one is closer. An
        // empty list, also after a failed read, gives -1.
        if (difference < 7) return i;
    }
    return -1;
}

void GADoc::SetDocOption(int32_t option) const { Imp()->SetDocOption(option); }

const GPathName& GADoc::PathName() const { return Imp()->PathName(); }

GAPDFFile* GADoc::GetPDFFile() const { return Imp()->GetPDFFile(); }

bool GADoc::GetHeaderVersion(int32_t& major, int32_t& minor) const { return Imp()->GetHeaderVersion(major, minor); }

void GADoc::GetVersion(int32_t& major, int32_t& minor) const { Imp()->GetVersion(major, minor); }

void GADoc::SetVersion(int32_t major, int32_t minor) const { Imp()->SetVersion(major, minor); }

// Returns `out` as well as filling it, so that the call can be used inside an expression; GetInfo,
// GetOrCreateInfo and GetObject do the same.
GADict& GADoc::GetCatalog(GADict& out) const {
    Imp()->GetCatalog(out);
    return out;
}

GAObject& GADoc::GetInfo(GAObject& out) const {
    Imp()->GetInfo(out);
    return out;
}

bool GADoc::HasInfo() const { return Imp()->HasInfo(); }

GADict& GADoc::GetOrCreateInfo(GADict& out) const {
    Imp()->GetOrCreateInfo(out);
    return out;
}

GAObject& GADoc::GetObject(GAObject& out, int32_t number) const {
    Imp()->GetObject(out, number);
    return out;
}

bool GADoc::IsModified() const { return Imp()->IsModified(); }

void GADoc::SetModified(bool modified) const { Imp()->SetModified(modified); }

void GADoc::BeginUntrackedChanges() const { Imp()->BeginUntrackedChanges(); }

void GADoc::EndUntrackedChanges() const { Imp()->EndUntrackedChanges(); }

void GADoc::GetID(GBuffer& first, GBuffer& second) const { Imp()->GetID(first, second); }

void GADoc::SetID(const GBuffer& first, const GBuffer& second) const { Imp()->SetID(first, second); }

void GADoc::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const { Imp()->Accept(visitor, strategy); }

void GADoc::GetFileType(GFileType*& out) const { Imp()->GetFileType(out); }

bool GADoc::SetFileType(const GFileType& type) const { return Imp()->SetFileType(type); }

bool GADoc::WasRepaired() const { return Imp()->WasRepaired(); }

bool GADoc::IsLinearized() const { return Imp()->IsLinearized(); }

// Unlike IsLinearized, this can be asked of an empty handle: IsValid stops the call before Imp()
// would throw. A GAException from the document also counts as a plain no.
bool GADoc::IsFastWebView() const {
    try {
        return IsValid() && Imp()->IsLinearized();
    } catch (const GAException&) {
        return false;
    }
}

bool GADoc::IsEncrypted() const { return Imp()->IsEncrypted(); }

int32_t GADoc::GetEncryptionKind() const { return Imp()->GetEncryptionKind(); }

GString& GADoc::GetSecurityFilter(GString& out) const {
    Imp()->GetSecurityFilter(out);
    return out;
}

int32_t GADoc::GetPermissionCode() const { return Imp()->GetPermissionCode(); }

void GADoc::EncryptData(GBuffer& data, int32_t number, int32_t generation) const {
    Imp()->EncryptData(data, number, generation);
}

void GADoc::DecryptData(GBuffer& data, int32_t number, int32_t generation) const {
    Imp()->DecryptData(data, number, generation);
}

int64_t GADoc::GetObjectOffsetInRevision(int32_t number, int32_t generation, int32_t revision) const {
    return Imp()->GetObjectOffsetInRevision(number, generation, revision);
}
