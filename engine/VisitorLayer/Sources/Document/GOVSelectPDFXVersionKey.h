#pragma once
// Selection of the document whose identification keys do not match a
// standard code (GOPDFXSupport::CompareVersionKeys); it exists as the
// selection of GOVCheckPDFXVersionKey and holds that check's standard code.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectPDFXVersionKey : public GOVDefaultSelect {
public:
    explicit GOVSelectPDFXVersionKey(int32_t code);
    GOVSelectPDFXVersionKey(const GOVSelectPDFXVersionKey& other) = default;

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fCode; }

private:
    int32_t fCode;
};
