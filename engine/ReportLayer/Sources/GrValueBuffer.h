#pragma once
// A run of bytes; persisted as a name.
#include "GBuffer.h"
#include "GrValue.h"

class GrValueBuffer : public GrValue {
public:
    GrValueBuffer() = default;
    explicit GrValueBuffer(const GBuffer& bytes) : fBytes(bytes) {}
    GAutoPtr<GrValue> Clone() const override;
    // A name object's bytes; GAExWrongObjectType for another type.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return static_cast<int32_t>(fBytes.Hash()); }
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kBuffer; }
    void Accept(GrValueVisitor& visitor) const override;

    const GBuffer& GetBytes() const { return fBytes; }

private:
    GBuffer fBytes;
};
