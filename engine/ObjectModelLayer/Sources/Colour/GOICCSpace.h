#pragma once
// An ICC-based colour space: [/ICCBased stream], whose dictionary gives the
// component count "N", optionally "Alternate" and "Range". Values are not
// clamped or converted: whatever the caller gives is kept. The alternate
// space is found once and kept: "Alternate", else the space the profile's
// header names, else the one that N implies.
#include "GAStream.h"
#include "GOCalibratedColorSpace.h"
#include "GSharedObject.h"

class GInStream;

class GOICCSpace : public GOCalibratedColorSpace {
public:
    static constexpr int32_t kKind = 64;
    // Counts beyond this are damaged files (no colour space has more).
    static constexpr int32_t kMaxComponents = 32;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOICCSpace(const GAObject& object);
    ~GOICCSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    void ClampValue(GOColorValue&) override {}
    GOColorValue* ConvertValue(GOColorValue* value) override { return value; }
    // N zeros.
    GOColorValue* CreateDefaultValue() override;
    int32_t GetColorSpaceType() override { return kICCBased; }
    // "N": 1112009 when it is missing, no number or outside 1 to kMaxComponents.
    int32_t GetComponentCount() override;
    // The pairs of "Range", or N pairs (0, 1); 1112015 on any failure.
    int32_t GetRanges(GTable<GORange>& out) override;

    virtual void SetComponentCount(int32_t n);
    // The alternate space (not owned by the caller), or 1112022 when none
    // can be found.
    virtual GOColorSpaceResource* GetAlternateSpace();
    virtual void SetRanges(const GTable<double>& values);
    // The profile's decoded data (a new stream the caller deletes).
    virtual GInStream* GetProfileStream();
    // Replaces the profile stream by a new one holding `data` unencoded.
    virtual void SetProfileData(GInStream& data);

protected:
    GOICCSpace(const GOICCSpace& other, GOCloneStrategy& strategy);

private:
    GAStream GetProfile() const;
    GADict GetProfileDict() const;

    GSharedObject<GOColorSpaceResource> fAlternate;
};
