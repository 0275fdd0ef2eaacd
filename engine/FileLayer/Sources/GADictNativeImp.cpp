/*
 * Edits, copies, decrypts and writes a hash table of counted values. Put, Remove and Clear keep
 * the factory's registrations, the elements' attachment and the reference counts in step with the
 * table, and then mark the dictionary changed. CopyTo and Clone read values resolved and rebuild
 * them in a target document, while identity changes, decryption and writing work on the stored
 * values, where a reference stays a reference. Methods that walk the table and call out to other
 * objects on the way hold a WalkScope, which keeps the open-iterator count raised until they
 * return.
 */
#include "GADictNativeImp.h"

#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GANativeFactoryBase.h"
#include "GAObjectFactory.h"
#include "GANameImp.h"
#include "GAObjectInlineImp.h"
#include "GTable.h"

namespace {

// Keeps the open-iterator count raised while the dictionary is walked.
class WalkScope {
public:
    // The count is mutable, so const methods can open a walk too; nested walks simply add up.
    explicit WalkScope(const GADictNativeImp& dict) : fDict(dict) { fDict.OpenIterator(); }
    ~WalkScope() { fDict.CloseIterator(); }
    // A copy would lower the count a second time for a single raise.
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    const GADictNativeImp& fDict;
};

}  // namespace

GADictNativeImp::GADictNativeImp() : fEntries(7), fOpenIterators(0) {}

GADictNativeImp::GADictNativeImp(const GAObjectId& id) : GAObjectNativeImp(id), fEntries(7), fOpenIterators(0) {}

GADictNativeImp::~GADictNativeImp() {
    // A release may destroy a value and run further code, so the values are set aside and the
    // table emptied first.
    GTable<GAObjectImp*> values;
    values.Reserve(fEntries.Count());
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) values.Append(fEntries.ValueAt(i));
    fEntries.RemoveAll();
    for (int32_t i = 0; i < values.Count(); ++i) GARelease(values[i]);
}

void GADictNativeImp::Put(const GName& key, const GAObject& value) {
    GANativeFactoryBase* factory = GetFactory();
    GAObjectImp* imp = GAStoredValue(value);
    GAObjectImp* const* present = fEntries.Lookup(key);
    if (present && *present == imp) {
        // Storing the value that is already there changes nothing but the
        // mark; taken as a new value it would count as owned twice.
        MarkChanged();
        return;
    }
    // The element is made before anything changes, so that a refusal
    // leaves the dictionary as it was.
    GAObjectImp* element = ElementFor(imp, fId);
    // Keeps the new element alive through Remove, which may release the last other reference to
    // something it depends on, and frees it on return if it was not stored.
    GAObject hold(element);
    // Runs for a null object as well: the old entry goes and nothing replaces it, which is how
    // storing null deletes a key.
    Remove(key);
    if (imp->GetType() != kGANull) {
        RegisterElement(factory, element);
        fEntries.Set(key, element);
        // The table's own reference, separate from the one that hold gives up on return.
        element->AddRef();
    }
    MarkChanged();
}

void GADictNativeImp::Remove(const GName& key) {
    GANativeFactoryBase* factory = GetFactory();
    GAObjectImp* old = nullptr;
    if (fEntries.Get(key, old)) {
        // The old value is unregistered and detached while the table's reference still keeps it
        // alive; the release comes last because it may destroy it.
        UnregisterElement(factory, old);
        DetachElement(old);
        fEntries.Remove(key);
        GARelease(old);
    }
    MarkChanged();
}

void GADictNativeImp::Clear() {
    GANativeFactoryBase* factory = GetFactory();
    GTable<GAObjectImp*> values;
    values.Reserve(fEntries.Count());
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) values.Append(fEntries.ValueAt(i));
    // Every value is unregistered and detached before the first is released, so no release runs
    // while others are still waiting for that step.
    for (int32_t i = 0; i < values.Count(); ++i) {
        UnregisterElement(factory, values[i]);
        DetachElement(values[i]);
    }
    fEntries.RemoveAll();
    for (int32_t i = 0; i < values.Count(); ++i) GARelease(values[i]);
    MarkChanged();
}

void GADictNativeImp::Get(GAObject& out, const GName& key) const {
    GAObjectImp* const* slot = fEntries.Lookup(key);
    // An absent key gives a default GAObject, not an error; callers that must tell the cases apart
    // can use Has.
    if (slot)
        out = GAObject(Resolved(*slot));
    else
        out = GAObject();
}

void GADictNativeImp::PutRaw(const GName& key, GAObjectImp* value) {
    // Counted before the old value is released, so storing the value already present cannot drop
    // its count to zero in between.
    GAAddRef(value);
    GAObjectImp** slot = fEntries.Lookup(key);
    if (slot) {
        GAObjectImp* old = *slot;
        *slot = value;
        GARelease(old);
        return;
    }
    fEntries.Set(key, value);
}

GAObjectImp* GADictNativeImp::CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    GADict copy(target.GetObjectFactory()->CreateInlineDict()->AsDict());
    // Recorded before the entries are copied, so a path leading back here already finds this
    // dictionary in the table when CheckNotCopied runs.
    visited.Set(this, copy.GetObjectImp());
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        const GName key = fEntries.KeyAt(i);
        const GAObject value(Resolved(fEntries.ValueAt(i)));
        GAObject valueCopy(nullptr);
        // CopyTo returns a reference owned by the caller; Attach takes it over without adding
        // another.
        valueCopy.Attach(value.GetObjectImp()->CopyTo(mode, target, visited));
        copy.Put(key, valueCopy);
    }
    GAObjectImp* result = copy.GetObjectImp();
    // Keeps the result alive once the local handle lets go, and passes that reference to the
    // caller.
    result->AddRef();
    return result;
}

GAObjectImp* GADictNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GADict clone(target.GetObjectFactory()->CreateDict(GetCreationMode())->AsDict());
    // Recorded before any entry: a cycle back to this dictionary ends here.
    RecordClone(strategy, clone.GetObjectImp());
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        const GName key = fEntries.KeyAt(i);
        const GAObject value(Resolved(fEntries.ValueAt(i)));
        int32_t decision = strategy.Decide(key, value);
        // Sharing is kept for indirect values; a direct value marked for sharing is cloned
        // instead, so the clone gets its own.
        if (decision == kGAShareChild && !value.IsIndirect()) decision = kGACloneChild;
        switch (decision) {
            case kGACloneChild: {
                GAObject copy(value);
                copy.Clone(strategy, target);
                clone.Put(key, copy);
                break;
            }
            case kGAShareChild:
                clone.Put(key, value);
                break;
            case kGAReplaceChild: {
                const GAObject replacement = strategy.GetReplacement(key, value);
                clone.Put(key, replacement);
                // Records the replacement as the value's clone, so the strategy can know it when
                // the same value turns up elsewhere.
                strategy.RecordClone(value, replacement);
                break;
            }
            // Any other decision leaves the key out of the clone.
            default:
                break;
        }
    }
    GAObjectImp* result = clone.GetObjectImp();
    result->AddRef();
    return result;
}

bool GADictNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareDict(GADict(AsDict()), other);
}

int32_t GADictNativeImp::Hash(GAHashingStrategy& strategy) const { return GADict(AsDict()).Hash(strategy); }

void GADictNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GADict(AsDict()).Accept(visitor, strategy);
}

void GADictNativeImp::SetId(const GAObjectId& id) {
    GAObjectNativeImp::SetId(id);
    // Direct children carry the number and generation of the object that contains them, plus the
    // kDirect flag. Nested containers set the flag again, which changes nothing. References are
    // skipped below because they name another object.
    const GAObjectId childId(id.GetNumber() | GAObjectId::kDirect, id.GetGeneration());
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        GAObjectImp* value = fEntries.ValueAt(i);
        if (IsReference(value)) continue;
        if (GAObjectNativeImp* child = Native(value)) child->SetId(childId);
    }
}

void GADictNativeImp::SetIdKeepFlags(const GAObjectId& id) {
    GAObjectNativeImp::SetIdKeepFlags(id);
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        GAObjectImp* value = fEntries.ValueAt(i);
        if (IsReference(value)) continue;
        // Passes the id on as given, without adding kDirect as SetId does.
        if (GAObjectNativeImp* child = Native(value)) child->SetIdKeepFlags(id);
    }
}

void GADictNativeImp::SetDoc(GADocImp* doc) {
    GAObjectNativeImp::SetDoc(doc);
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        // Unlike the id, the document is passed to references as well.
        if (GAObjectNativeImp* child = Native(fEntries.ValueAt(i))) child->SetDoc(doc);
    }
}

int32_t GADictNativeImp::ClearSignatureEntry() const {
    // A signature covers the file's bytes around its own value, so that
    // value stands in the file as the signer made it: an encrypted file
    // keeps it in the clear (the form qpdf and other writers produce).
    static const GName kContents("Contents");
    static const GName kByteRange("ByteRange");
    static const GName kType("Type");
    const int32_t contents = fEntries.Find(kContents);
    if (contents < 0 || !fEntries.Contains(kByteRange)) return -1;
    GAObjectImp* const* type = fEntries.Lookup(kType);
    // The type must be a name stored directly; a reference is not resolved here, so such a
    // dictionary counts as an ordinary one.
    if (!type || !*type || IsReference(*type) || (*type)->GetType() != kGAName) return -1;
    GBuffer name;
    (*type)->AsName()->GetString(name);
    return name == GBuffer("Sig") ? contents : -1;
}

void GADictNativeImp::Decrypt(GAStandardSecurityHandler* securityHandler) {
    WalkScope walk(*this);
    // -1 matches no slot, so without a handler, or outside a signature, no entry is skipped on
    // this account.
    const int32_t clear = securityHandler ? ClearSignatureEntry() : -1;
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        GAObjectImp* value = fEntries.ValueAt(i);
        if (IsReference(value) || i == clear) continue;
        if (GAObjectNativeImp* child = Native(value)) child->Decrypt(securityHandler);
    }
}

bool GADictNativeImp::CanUnload() const {
    if (!GAObjectNativeImp::CanUnload()) return false;
    WalkScope walk(*this);
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        GAObjectNativeImp* child = Native(fEntries.ValueAt(i));
        // Just direct children can hold the dictionary back, since they live inside it; a
        // container among them asks its own children in turn.
        if (child && child->IsDirect() && !child->CanUnload()) return false;
    }
    return true;
}

int64_t GADictNativeImp::WriteBody(GOutStream& out, const GARenumbering* renumbering,
                                   GAStandardSecurityHandler* securityHandler) const {
    int64_t written = WriteBytes(out, "\r<<");
    WalkScope walk(*this);
    // A signature value's large "Contents" goes last, so that the small
    // entries ("ByteRange" above all) stand near the object's start, where
    // readers of the signature look for them.
    const int32_t signature = ClearSignatureEntry();
    // Order and encryption are decided apart: a signature's "Contents" is written last even in an
    // unencrypted file, while the exemption matters only with a handler.
    const int32_t clear = securityHandler ? signature : -1;
    const auto writeEntry = [&](int32_t i) {
        written += WriteName(out, fEntries.KeyAt(i).GetText());
        // The null handler makes this one value go out unencrypted, matching Decrypt, which leaves
        // the same entry alone.
        written += WriteElement(fEntries.ValueAt(i), out, renumbering, i == clear ? nullptr : securityHandler);
    };
    for (int32_t i = fEntries.FirstEntry(); i >= 0; i = fEntries.NextEntry(i)) {
        if (i != signature) writeEntry(i);
    }
    if (signature >= 0) writeEntry(signature);
    written += WriteBytes(out, "\r>>");
    return written;
}
