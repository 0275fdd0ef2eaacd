#pragma once
// Selects the pages on which no graphic element counts (identity 4201).
// Every path, text, image, inline image, form, PostScript XObject and
// shading operator counts; with the outside-box setting only those inside or
// overlapping the page box (cut to the media box) do, and what a glyph,
// pattern or soft mask draws never does. Run as a program it also selects
// every object of an empty page.
#include <cstdint>
#include <optional>

#include "GOPage.h"
#include "GOVDefaultSelect.h"
#include "GOVSelectHitElement.h"

class GOElement;

class GOVSelectEmptyPageObj : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4201;

    GOVSelectEmptyPageObj(bool ignoreObjectsOutsidePageBox, GOPage::PageBoxType pageBox);
    // Copies the two settings; the copy makes its own hit test at its next page.
    GOVSelectEmptyPageObj(const GOVSelectEmptyPageObj& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectEmptyPageObj(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Key 1 the outside-box setting, key 2 the page box; no version list.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    // Itself, then the objects of a selected page selected and OR-ed into
    // this step's answer.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectElement(GOElement* element) override;
    bool SelectEndPage(GOPage* page) override;

    bool GetIgnoreObjectsOutsidePageBox() const { return fIgnoreObjectsOutsidePageBox; }
    GOPage::PageBoxType GetPageBox() const { return fPageBox; }
    bool HasHitTest() const { return fHitTest.has_value(); }

private:
    bool fIgnoreObjectsOutsidePageBox = false;
    GOPage::PageBoxType fPageBox = GOPage::kMediaBox;
    std::optional<GOVSelectHitElement> fHitTest;
    bool fPageEmpty = false;
};
