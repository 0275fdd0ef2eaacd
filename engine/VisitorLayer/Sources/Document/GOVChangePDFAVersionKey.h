#pragma once
// Fix that writes the PDF/A identification (part and conformance) into the
// document's XMP metadata, or, when linked to the checks of a PDF/A
// category, removes it at the end of a document that one of them failed
// (identity 4749). A level outside 0 to 4 names no conformance: such a fix
// is refused (IsReady) and neither writes nor removes anything, so a
// document is never stamped with a level it was not checked against.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVChange.h"

class GrRecordConfiguration;

class GOVChangePDFAVersionKey : public GOVDefaultChange, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4749;

    explicit GOVChangePDFAVersionKey(int32_t version = 1);
    GOVChangePDFAVersionKey(const GOVChangePDFAVersionKey& other);

    static void Register();
    // The part ("1" or "2") and conformance letter of a version code; codes
    // outside 0 to 4 read as PDF/A-1b (a fix of such a code writes nothing).
    static const char* GetPartText(int32_t version);
    static const char* GetConformanceText(int32_t version);

    GOVisitorBase* Clone() const override;
    bool IsReady(GString& message) override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeDocument(GODocument* document) override;
    int32_t ChangeEndDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fVersion; }
    GrRecordConfiguration* GetChangedConfiguration() const { return fChanged; }
    GrRecordConfiguration* GetRemovedConfiguration() const { return fRemoved; }

private:
    bool Usable() const { return fVersion >= 0 && fVersion <= 4; }

    int32_t fVersion;
    GrRecordConfiguration* fChanged = nullptr;
    GrRecordConfiguration* fRemoved = nullptr;
};
