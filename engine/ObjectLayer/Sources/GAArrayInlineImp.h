#pragma once
// An in-memory array: a table of counted element pointers. Iterators over it
// are live iterators of the table, so a walk survives edits of the array.
#include "GAArrayImp.h"
#include "GAObjectInlineImp.h"
#include "GTable.h"

class GAArrayInlineImp : public GAArrayImp, public GAObjectInlineImp {
public:
    explicit GAArrayInlineImp(const GADoc& doc);
    ~GAArrayInlineImp() override;

    // Pad with null objects up to the index. A negative index does nothing.
    void Put(int32_t index, const GAObject& value) override;
    void Insert(int32_t index, const GAObject& value) override;
    void Append(const GAObject& value) override;
    void Remove(const GAObject& object) override;
    void RemoveAt(int32_t index) override;
    void Clear() override;
    int32_t GetCount() const override { return fElements.Count(); }
    void Get(GAObject& out, int32_t index) const override;
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGAArray; }
    GAArrayImp* AsArray() const override { return const_cast<GAArrayInlineImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    GTable<GAObjectImp*>& Elements() { return fElements; }

private:
    // Appends null objects until the array has `count` elements.
    void PadTo(int32_t count);

    GTable<GAObjectImp*> fElements;  // counted
};
