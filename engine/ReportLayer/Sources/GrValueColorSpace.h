#pragma once
// A colour space (shared, counted) together with the name of its family as
// a string-table text.
#include "GOColorSpaceResource.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GrValue.h"
#include "GrValueStringID.h"

class GrValueColorSpace : public GrValue {
public:
    GrValueColorSpace() : fName(kUnknownNameID) {}
    GAutoPtr<GrValue> Clone() const override;
    // "ColorSpace" through the object factory (none when it makes none or
    // there is no factory); "Name" as a string-id value.
    void Read(const GAObject& object) override;
    // The colour space's object is copied into `doc` (deeply, as a direct
    // object where it can be one).
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    // The very same colour space.
    bool IsEqual(const GrValue& other) const override;
    // Colour spaces whose objects are equal in every entry.
    bool IsEquivalent(const GrValue& other) const override;
    int32_t GetKind() const override { return kColorSpace; }
    void Accept(GrValueVisitor& visitor) const override;

    // Stores the space and names it by its family.
    void SetColorSpace(GOColorSpaceResource* space);
    GOColorSpaceResource* GetColorSpace() const { return fSpace.Get(); }
    void GetName(GString& out) const { out = fName.GetText(); }
    const GrValueStringID& GetNameValue() const { return fName; }

    static constexpr int32_t kUnknownNameID = 5201030;
    // The text id that names a family.
    static int32_t NameIDOfFamily(int32_t family, bool nChannel);

private:
    GSharedObject<GOColorSpaceResource> fSpace;
    GrValueStringID fName;
};
