#pragma once
// A file-backed dictionary: interned key names to value implementations,
// each holding one reference, in a hash table walked in slot order (the
// order in which the dictionary is written). Indirect values are stored as
// references and resolved when they are read. Put never stores the null
// object: it removes the key.
#include "GADictImp.h"
#include "GADictInlineImp.h"
#include "GAObjectNativeImp.h"
#include "GDict.h"
#include "GName.h"

class GADictNativeImp : public GADictImp, public GAObjectNativeImp {
public:
    typedef GADictInlineImp::Entries Entries;

    // The parser's form.
    GADictNativeImp();
    // The factory's form.
    explicit GADictNativeImp(const GAObjectId& id);
    ~GADictNativeImp() override;

    void Put(const GName& key, const GAObject& value) override;
    // Marks the dictionary changed whether or not the key was present.
    void Remove(const GName& key) override;
    void Clear() override;
    void Get(GAObject& out, const GName& key) const override;
    bool Has(const GName& key) const override { return fEntries.Contains(key); }
    int32_t GetCount() const override { return fEntries.Count(); }
    GAObjectImp* GetObjectImp() override { return this; }
    // Stores the implementation as it is, null objects included (the
    // parser's and the document's way of filling a dictionary): nothing
    // registered, nothing marked.
    void PutRaw(const GName& key, GAObjectImp* value);

    int32_t GetType() const override { return kGADict; }
    GADictImp* AsDict() const override { return const_cast<GADictNativeImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    void SetId(const GAObjectId& id) override;
    void SetIdKeepFlags(const GAObjectId& id) override;
    void SetDoc(GADocImp* doc) override;
    void Decrypt(GAStandardSecurityHandler* securityHandler) override;
    bool CanUnload() const override;
    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

    // The stored values (references unresolved), in slot order.
    const Entries& GetEntries() const { return fEntries; }
    // Walks over the table in progress; they must not add keys.
    int32_t GetOpenIteratorCount() const { return fOpenIterators; }
    void OpenIterator() const { ++fOpenIterators; }
    void CloseIterator() const { --fOpenIterators; }

private:
    // The entry of a signature dictionary's "Contents" (kept in the clear
    // in encrypted files), or -1 for any other dictionary.
    int32_t ClearSignatureEntry() const;

    Entries fEntries;  // values counted
    mutable int32_t fOpenIterators;
};
