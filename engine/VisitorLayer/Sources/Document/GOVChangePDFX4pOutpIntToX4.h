#pragma once
// Fix that turns a PDF/X-4p output intent, which refers to an external ICC
// profile by its MD5 checksum, into a PDF/X-4 output intent that embeds the
// profile, taken from the profiles installed on the machine (identity 4414).
// Only a document with exactly one PDF/X output intent is changed. The
// installed profiles' digests come from the colour facade, which reads each
// profile file once per process.
#include <cstdint>

#include "GOVChange.h"

class GrRecordConfiguration;

class GOVChangePDFX4pOutpIntToX4 : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4414;

    GOVChangePDFX4pOutpIntToX4();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVChangePDFX4pOutpIntToX4(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeDocument(GODocument* document) override;

    GrRecordConfiguration* GetConvertedConfiguration() const { return fConverted; }
    GrRecordConfiguration* GetNotFoundConfiguration() const { return fNotFound; }
    GrRecordConfiguration* GetNotSetConfiguration() const { return fNotSet; }

private:
    GrRecordConfiguration* fConverted = nullptr;
    GrRecordConfiguration* fNotFound = nullptr;
    GrRecordConfiguration* fNotSet = nullptr;
};
