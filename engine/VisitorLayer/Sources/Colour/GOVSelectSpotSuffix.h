#pragma once
// Selects the paths, texts, images and shadings whose Separation or DeviceN
// colour space (Indexed and pattern spaces followed to their base) has a
// colorant ending on a recognised suffix other than the required one. The
// suffixes, by code: 0 "CV", 1 "CVC", 2 "CVU", 3 "CVS", 4 "CVP", 5 "C",
// 6 "U", 7 "M", 8 "EC", 9 "PC"; a suffix counts only after a space, "-",
// "_" or a digit, and case matters. Code 8 requires no suffix at all.
#include <cstdint>

#include "GBuffer.h"
#include "GOVDefaultSelect.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVSelectSpotSuffix : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4723;
    static constexpr int32_t kSuffixCount = 10;
    static constexpr int32_t kNoSuffix = 8;

    explicit GOVSelectSpotSuffix(int32_t suffix);
    GOVSelectSpotSuffix(const GOVSelectSpotSuffix& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }

    // Key 1 the code; version 2 for code 8, else 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    // Whether the name (as written) ends on a recognised suffix and not on
    // the required one.
    bool HasWrongSuffix(const GBuffer& name) const;
    // The colorant names of the space with a wrong suffix, in order; whether
    // there is one.
    bool WrongSuffixNames(GOColorSpaceResource* space, GTable<GBuffer>& out) const;
    // The suffix of a code; empty for a code outside 0 to 9.
    static GString SuffixText(int32_t suffix);
    // Replaces the first recognised suffix of the name (in code order, the
    // code `choice` left out) by the suffix of `choice`, or removes it for
    // code 8; the separator stays. Whether the name changed.
    static bool RenameSuffix(GBuffer& name, int32_t choice);
    int32_t GetSuffix() const { return fSuffix; }

private:
    int32_t fSuffix;
};
