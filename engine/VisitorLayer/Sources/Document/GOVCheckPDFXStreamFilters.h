#pragma once
// Check that the compression filters of every stream the document's
// catalog and Info dictionary reach are allowed by a standard (identity
// 4397): one hit on the document when a stream has a filter the standard
// does not accept; it marks the PDF/X category failed. It judges when the
// document's walk ends.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GADoc;

class GOVCheckPDFXStreamFilters : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4397;

    // A standard code (0 PDF/X-1a:2001 ... 7 PDF/A-2).
    explicit GOVCheckPDFXStreamFilters(int32_t versionCode);
    GOVCheckPDFXStreamFilters(const GOVCheckPDFXStreamFilters& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fVersionCode; }
    // Whether a stream of the file has a filter the standard refuses.
    static bool HasRefusedFilter(const GADoc& doc, int32_t versionCode);

private:
    int32_t fVersionCode;
};
