#pragma once
// Selection of content by its optional content. SelectType 8 ("by default
// invisible") marks what the default configuration hides: "OC" marked
// content whose layer or membership is off, XObjects and annotations whose
// "OC" entry is off. Other types select nothing here.
#include <cstdint>
#include <vector>

#include "GOOCGroupBase.h"
#include "GOVDefaultSelect.h"

class GOOCProperties;

class GOVSelectOptionalContent : public GOVDefaultSelect {
public:
    static constexpr int32_t kInvisibleByDefault = 8;

    GOVSelectOptionalContent(int32_t selectType = kInvisibleByDefault, int32_t selectWhat = 3)
        : fSelectType(selectType), fSelectWhat(selectWhat) {}
    GOVSelectOptionalContent(const GOVSelectOptionalContent& other)
        : GOVDefaultSelect(other), fSelectType(other.fSelectType), fSelectWhat(other.fSelectWhat) {}
    // The walk state is not copied: a copy starts outside every container.
    GOVisitorBase* Clone() const override { return new GOVSelectOptionalContent(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* object) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* object) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;
    bool SelectXObject(GOXObject* object) override;

private:
    // Whether the marking (a group or membership dictionary) is hidden.
    bool IsHidden(const GAObject& marking);

    int32_t fSelectType;
    int32_t fSelectWhat;
    GODocument* fDocument = nullptr;
    GOOCProperties* fProperties = nullptr;
    GOOCStateTable fStates;
    // One entry per marked container being walked: whether it lies in
    // hidden content. Everything inside hidden content is selected too, so
    // that a removal which keeps containers while they hold anything takes
    // their contents first.
    std::vector<bool> fHiddenContainers;
    int32_t fHiddenDepth = 0;
};
