#pragma once
// The binding of an engine document's resources to their editable
// counterparts: one map per document, bound to the engine document that is
// loaded, told after each save, and exchanged with another document's when
// their contents are swapped.
#include <cstdint>
#include <map>
#include <memory>

class GODocument;

namespace KvelDoc {

class DocumentResourceRegistry {
public:
    DocumentResourceRegistry() = default;
    DocumentResourceRegistry(const DocumentResourceRegistry&) = delete;
    DocumentResourceRegistry& operator=(const DocumentResourceRegistry&) = delete;

    // Another engine document drops the bindings of the previous one.
    void Bind(GODocument* document);
    GODocument* GetDocument() const { return fDocument; }
    // After a save the engine's resources are those written: the bindings
    // stay, and the count of saves tells users that they were rewritten.
    void DidSave() { ++fSaves; }
    int32_t GetSaveCount() const { return fSaves; }
    void Swap(DocumentResourceRegistry& other);

    // The editable resource bound to an engine resource, or null.
    std::shared_ptr<void> Find(const void* engineResource) const;
    void Register(const void* engineResource, const std::shared_ptr<void>& resource);
    size_t GetCount() const { return fBindings.size(); }

private:
    GODocument* fDocument = nullptr;
    int32_t fSaves = 0;
    std::map<const void*, std::shared_ptr<void>> fBindings;
};

}  // namespace KvelDoc
