#pragma once
// The least form of the bases that the layer's object type, its common
// accumulator and its mark reader build on: an object type names a kind of
// content object, an accumulator gathers what selected objects of a kind
// have in common, and a mark reader turns a marked-content sequence met
// while a content is read into a document-model object. Only what the layer
// members use is here.
#include <cstdint>
#include <string>

#include "Dictionary.h"
#include "Uni16String.h"

namespace KvelDoc {

class ContentObject;

// What several objects of one kind have in common.
class CommonBase {
public:
    virtual ~CommonBase() = default;
    virtual void Accumulate(const ContentObject& object) = 0;
    // The display name of what was accumulated.
    virtual void GetName(KvelSys::Core::uni16string& out) const = 0;
};

class ObjectType {
public:
    virtual ~ObjectType() = default;
    virtual uint32_t GetTypeCode() const = 0;
    virtual bool IsOfType(const ContentObject& object) const = 0;
    // A new accumulator, owned by the caller.
    virtual CommonBase* NewCommon() const = 0;
};

class MarkReader {
public:
    MarkReader() = default;
    MarkReader(const MarkReader&) = delete;
    MarkReader& operator=(const MarkReader&) = delete;
    virtual ~MarkReader() = default;
    // The object the sequence becomes, owned by the caller; null for none.
    virtual ContentObject* CreateObject() = 0;
};

// A reader that keeps the sequence's tag and a copy of its property list.
class BasicMarkReader : public MarkReader {
public:
    BasicMarkReader(const std::string& tag, const Dictionary& properties) : fTag(tag), fProperties(properties) {}
    ContentObject* CreateObject() override { return nullptr; }
    const std::string& GetTag() const { return fTag; }
    const Dictionary& GetProperties() const { return fProperties; }

private:
    std::string fTag;
    Dictionary fProperties;
};

}  // namespace KvelDoc
