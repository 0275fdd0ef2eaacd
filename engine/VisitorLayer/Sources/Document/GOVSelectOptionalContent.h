#pragma once
// Selection of content by its optional content (identity 4360). SelectType
// says what is tested: 1 optional, 2 not optional, 4 visible and 8 hidden in
// the default configuration, 16 visible and 32 hidden under the override
// states laid over it. SelectWhat is a bit set: 1 the "OC" marked-content
// sequences themselves, 2 the content objects.
//
// Each nesting level of optional content on a page pushes its test on a
// result stack whose bottom is the base (1 for 2, 4 and 16, else 0): for the
// types with base 0 content is selected when some enclosing level passes,
// for those with base 1 when every level does. Everything inside hidden
// content is thus selected with it, so that a removal which keeps
// containers while they hold anything takes their contents first.
#include <cstdint>
#include <utility>
#include <vector>

#include "GAObject.h"
#include "GOOCGroupBase.h"
#include "GOVDefaultSelect.h"

class GOOCProperties;

class GOVSelectOptionalContent : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4360;
    enum SelectType : int32_t {
        kOptional = 1,
        kNotOptional = 2,
        kVisibleByDefault = 4,
        kInvisibleByDefault = 8,
        kVisible = 16,
        kInvisible = 32
    };
    enum SelectWhat : int32_t { kSequences = 1, kContent = 2 };

    GOVSelectOptionalContent(int32_t selectType = kInvisibleByDefault, int32_t selectWhat = kSequences | kContent);
    // Copies both parameters and the override states; the walk state is not
    // copied: a copy starts outside every container.
    GOVSelectOptionalContent(const GOVSelectOptionalContent& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetSelectType() const { return fSelectType; }
    int32_t GetSelectWhat() const { return fSelectWhat; }
    // States that replace the default configuration's for types 16 and 32,
    // keyed by the group's dictionary.
    void SetOverrideState(const GAObject& group, bool on);
    void ClearOverrideStates() { fOverrides.clear(); }

    bool SelectDocument(GODocument* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginMarkedContainer(GOMarkedContainer* object) override;
    bool SelectEndMarkedContainer(GOMarkedContainer* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectEndForm(GOForm* object) override;
    bool SelectXObject(GOXObject* object) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectAnnotation(GOAnnotation* object) override;
    bool SelectXObjectResource(GOXObjectResource* object) override;

    // The test of an "OC" value alone, under the states the document visit
    // built.
    bool TestMarking(const GAObject& marking);

private:
    bool BaseEntry() const;
    void Push(bool entry);
    void Pop();
    bool CurrentResult() const { return fDiffering > 0 ? !BaseEntry() : BaseEntry(); }
    // The "OC" value of the XObject's stream dictionary (null when none).
    static void GetMarking(GOXObject* object, GAObject& out);

    int32_t fSelectType;
    int32_t fSelectWhat;
    std::vector<std::pair<GAObject, bool>> fOverrides;
    GOOCProperties* fProperties = nullptr;
    GOOCStateTable fStates;
    // The result stack above its base entry, and how many of its entries
    // differ from the base.
    std::vector<bool> fStack;
    int32_t fDiffering = 0;
};
