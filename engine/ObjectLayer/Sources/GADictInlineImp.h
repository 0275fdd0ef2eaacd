#pragma once
// An in-memory dictionary: interned key names to counted values, in a hash
// table whose slots are chosen by the byte hash of each key's text. It is
// walked in slot order, not in the order the keys were added.
#include "GADictImp.h"
#include "GAObjectInlineImp.h"
#include "GDict.h"
#include "GName.h"

// Keys hash as the byte hash of their text that the name table keeps.
struct GANameTextHashTraits {
    static size_t Hash(const GName& key) { return GName::GetHashTable()[key.GetID()]; }
    static bool Equal(const GName& a, const GName& b) { return a == b; }
};

class GADictInlineImp : public GADictImp, public GAObjectInlineImp {
public:
    typedef GDict<GName, GAObjectImp*, GANameTextHashTraits> Entries;

    explicit GADictInlineImp(const GADoc& doc);
    ~GADictInlineImp() override;

    void Put(const GName& key, const GAObject& value) override;
    void Remove(const GName& key) override;
    void Clear() override;
    void Get(GAObject& out, const GName& key) const override;
    bool Has(const GName& key) const override { return fEntries.Contains(key); }
    int32_t GetCount() const override { return fEntries.Count(); }
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGADict; }
    GADictImp* AsDict() const override { return const_cast<GADictInlineImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    const Entries& GetEntries() const { return fEntries; }
    // The number of slots of the table.
    int32_t GetSlotCount() const { return fEntries.Capacity(); }
    // Iterators open over the dictionary; they must not add keys.
    int32_t GetOpenIteratorCount() const { return fOpenIterators; }
    void OpenIterator() const { ++fOpenIterators; }
    void CloseIterator() const { --fOpenIterators; }

private:
    Entries fEntries;  // values counted
    mutable int32_t fOpenIterators;
};
