#pragma once
// The common part of in-memory (inline) objects: they belong to a document,
// which they hold (the document lives while any of them does), but have no
// object number and are never written by themselves.
#include <cstdint>

#include "GAObjectImp.h"

class GAObjectInlineImp : public GAObjectImp {
public:
    ~GAObjectInlineImp() override;

    bool IsLoaded() const override { return true; }
    int32_t GetCreationMode() const override { return kGAInline; }
    bool IsIndirect() const override { return false; }
    bool IsDirect() const override { return true; }
    bool IsInline() const override { return true; }
    bool IsCompressed() const override { return false; }
    bool IsFromXRefStream() const override { return false; }
    void SetCompressed(bool) override {}
    uint32_t GetObjectNumber() const override { return 0; }
    uint16_t GetGeneration() const override { return 0; }
    GADoc GetDoc() const override;
    int32_t GetReferenceCount() const override { return 0; }
    int64_t GetByteOffset() const override { return 0; }

    GAArrayImp* AsArray() const override { return nullptr; }
    GABoolImp* AsBool() const override { return nullptr; }
    GADictImp* AsDict() const override { return nullptr; }
    GADocImp* AsDoc() const override { return nullptr; }
    GANameImp* AsName() const override { return nullptr; }
    GANullImp* AsNull() const override { return nullptr; }
    GANumberImp* AsNumber() const override { return nullptr; }
    GAStreamImp* AsStream() const override { return nullptr; }
    GAStringImp* AsString() const override { return nullptr; }

protected:
    explicit GAObjectInlineImp(const GADoc& doc);

private:
    GAObjectImp* fDocObject;  // counted
    uint8_t fDocFlag;
};

// The implementation stored for a value: an empty handle stands for the
// null object.
GAObjectImp* GAStoredValue(const GAObject& value);
