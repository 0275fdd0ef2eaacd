/*
 * Keeps its own string, empty by default, and answers equality, order and hash from that text
 * alone.
 */
#pragma once
// A text.
#include "GString.h"
#include "GrValue.h"

class GrValueString : public GrValue {
public:
    GrValueString() = default;
    explicit GrValueString(const GString& text) : fText(text) {}
    GAutoPtr<GrValue> Clone() const override;
    // A string object's text; GAExWrongObjectType for another type.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return static_cast<int32_t>(fText.Hash()); }
    bool IsEqual(const GrValue& other) const override;
    bool IsLess(const GrValue& other) const override;
    int32_t GetKind() const override { return kString; }
    void Accept(GrValueVisitor& visitor) const override;

    // The reference points into this value: it ends with the value, and a later Read changes what
    // it shows.
    const GString& GetText() const { return fText; }

private:
    GString fText;
};
