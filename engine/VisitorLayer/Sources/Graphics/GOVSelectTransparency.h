#pragma once
// Selects the transparent objects (see GOVTransparencyFacts), all of them
// or those that also have the checked properties: fill or stroke set to
// overprint, a spot colour. Made with none of the three properties checked
// its identity is 3143, otherwise 4222. Its element, image, annotation and
// page tests are the public selection hooks, so that other visitors can ask
// whether one object uses transparency.
#include <cstdint>
#include <vector>

#include "GConcreteValueImp.h"
#include "GOVDefaultSelect.h"
#include "GOVTransparencyFacts.h"

class GOVSelectTransparency : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3143;
    static constexpr int32_t kIdentityWithProperties = 4222;

    // How the checked properties combine, published as "CombineAction".
    enum CombineAction : int32_t { kAll = 0, kAtLeastOne = 1 };

    GOVSelectTransparency(int32_t checkFill = 0, int32_t checkStroke = 0, int32_t checkSpot = 0);
    GOVSelectTransparency(const GOVSelectTransparency& other) = default;
    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The three properties under keys 0 to 2, "RadioAll" under 3 and the
    // combination under 4.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;
    bool SelectBeginPage(GOPage* object) override;

    int32_t GetCheckFill() const { return fProperties.checkFill; }
    int32_t GetCheckStroke() const { return fProperties.checkStroke; }
    int32_t GetCheckSpot() const { return fProperties.checkSpot; }
    bool GetRadioAll() const { return fProperties.all != 0; }
    CombineAction GetCombineAction() const { return static_cast<CombineAction>(fProperties.combine); }

private:
    GOVTransparencyFacts::Properties fProperties;
};

template <>
struct GValueTypeOf<GOVSelectTransparency::CombineAction> {
    static constexpr uint32_t kType = GValueImp::kTypeSelectTransparencyCombineAction;
};
