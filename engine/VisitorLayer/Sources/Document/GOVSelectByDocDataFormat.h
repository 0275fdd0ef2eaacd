#pragma once
// Selection of the document whose stream data is binary (format 1) or all
// ASCII (format 2 or any other value) (identity 4224).
#include <cstdint>

#include "GOVDocumentSelect.h"

class GOVSelectByDocDataFormat : public GOVDocumentSelect {
public:
    static constexpr int32_t kIdentity = 4224;

    explicit GOVSelectByDocDataFormat(int32_t format);
    GOVSelectByDocDataFormat(const GOVSelectByDocDataFormat& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetFormat() const { return fFormat; }

protected:
    bool Decide(GODocument& document) override;

private:
    int32_t fFormat;
};
