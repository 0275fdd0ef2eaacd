#pragma once
// A file-backed array: a table of element implementations, each holding one
// reference. Indirect elements are stored as references and resolved when
// they are read; every edit registers the references it stores and removes
// with the factory and marks the array changed.
#include "GAArrayImp.h"
#include "GAObjectNativeImp.h"
#include "GTable.h"

class GAArrayNativeImp : public GAArrayImp, public GAObjectNativeImp {
public:
    // The parser's form.
    GAArrayNativeImp();
    // The factory's form.
    explicit GAArrayNativeImp(const GAObjectId& id);
    ~GAArrayNativeImp() override;

    // Put and Insert past the end pad with null objects first; negative
    // indexes do nothing.
    void Put(int32_t index, const GAObject& value) override;
    void Insert(int32_t index, const GAObject& value) override;
    void Append(const GAObject& value) override;
    // Removes the first element that reads as this very object.
    void Remove(const GAObject& object) override;
    void RemoveAt(int32_t index) override;
    void Clear() override;
    int32_t GetCount() const override { return fElements.Count(); }
    void Get(GAObject& out, int32_t index) const override;
    GAObjectImp* GetObjectImp() override { return this; }
    // Stores the implementation as it is (the parser's and the document's
    // way of filling an array): nothing registered, nothing marked.
    void AppendRaw(GAObjectImp* element);

    int32_t GetType() const override { return kGAArray; }
    GAArrayImp* AsArray() const override { return const_cast<GAArrayNativeImp*>(this); }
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

    // The stored elements (references unresolved); iterators walk this table.
    GTable<GAObjectImp*>& Elements() { return fElements; }
    const GTable<GAObjectImp*>& Elements() const { return fElements; }

private:
    // Appends null objects until the array has `count` elements.
    void PadTo(int32_t count);

    GTable<GAObjectImp*> fElements;  // counted
};
