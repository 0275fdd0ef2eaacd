#pragma once
// Selects link annotations whose action leads out of the document as the
// kinds allow: 1 GoToR, 2 Launch, 4 URI ("LinkAnnotationTypes", identity
// 2081). A GoTo link, a link without an action and any other annotation
// are never selected. Stored: key 1 the kinds.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectExtLinkAnnot : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2081;
    static constexpr int32_t kAllKinds = 7;

    explicit GOVSelectExtLinkAnnot(int32_t kinds = kAllKinds);
    GOVSelectExtLinkAnnot(const GOVSelectExtLinkAnnot& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectAnnotation(GOAnnotation* object) override;

    int32_t GetKinds() const { return fKinds; }

private:
    int32_t fKinds;
};
