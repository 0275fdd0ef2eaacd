#pragma once
// Check that reports the JPEG 2000 images that PDF/X does not accept
// (identity 4396): a channel count other than 1, 3 or 4, other than exactly
// one colour specification, the enumerated space CIEJab (19), or a bit
// depth other than 1, 8 or 16. Each fault is a hit of its own and marks the
// PDF/X category failed. An image whose filters cannot be built or whose
// JPEG 2000 header cannot be read gives no hit.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GJPXImageInfo;
class GOImageResource;
class GrRecordConfiguration;

class GOVCheckPDFXJPXImage : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4396;
    // The faults, in the order they are tested.
    enum Fault : int32_t { kChannels = 0, kColorSpaces = 1, kCIEJab = 2, kBitDepth = 3, kFaultCount = 4 };

    GOVCheckPDFXJPXImage();
    GOVCheckPDFXJPXImage(const GOVCheckPDFXJPXImage& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    // The document itself is no hit.
    void LogDocument(GODocument*) override {}
    void LogImage(GOImage* object) override;

    // The faults of an image's JPEG 2000 header, in test order; none when
    // the image has no JPXDecode filter or its header cannot be read.
    static void FindFaults(GOImageResource& image, GTable<int32_t>& out);
    static void FindFaults(const GJPXImageInfo& info, GTable<int32_t>& out);

    GrRecordConfiguration* GetConfiguration(int32_t fault) const { return fConfigurations[fault]; }
    using GOVDefaultCheck::GetConfiguration;

private:
    GrRecordConfiguration* fConfigurations[kFaultCount] = {};
};
