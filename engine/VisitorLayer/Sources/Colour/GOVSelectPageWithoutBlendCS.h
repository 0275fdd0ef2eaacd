#pragma once
// Selects pages, and every object on them, by the blending colour space of
// their transparency group: a space of a kind in the table selects
// (GOColorSpaceChoices, after the space's base), and so does a missing one
// while NotDefined is set (the default: the pages without one). Inside a
// form that is a transparency group every object follows that form's own
// result; a form of no group keeps the result of what encloses it.
#include <cstdint>
#include <vector>

#include "GOVDefaultSelect.h"
#include "GTable.h"

class GOColorSpaceResource;

class GOVSelectPageWithoutBlendCS : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4213;

    GOVSelectPageWithoutBlendCS();
    GOVSelectPageWithoutBlendCS(const GTable<int32_t>& chosen, bool notDefined);
    GOVSelectPageWithoutBlendCS(const GOVSelectPageWithoutBlendCS& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // False, with "No color spaces selected", when nothing can select.
    bool IsReady(GString& message) override;

    // Key 1 NotDefined, 2 the table; left out (version 1) for the default.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginForm(GOForm* object) override;
    bool SelectEndForm(GOForm* object) override;
    bool SelectObject(GOObject* object) override;

    // Whether a group's blending space (null for none) selects.
    bool Selects(GOColorSpaceResource* space) const;
    const GTable<int32_t>& GetChosen() const { return fChosen; }
    bool GetNotDefined() const { return fNotDefined; }

private:
    GTable<int32_t> fChosen;
    bool fNotDefined;
    // One result per open transparency-group form, the page's at index 0.
    std::vector<char> fResults;
};
