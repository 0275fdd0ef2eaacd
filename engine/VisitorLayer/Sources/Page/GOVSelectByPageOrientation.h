#pragma once
// Selects pages by their orientation as displayed, judged on one page box:
// action 0 picks portrait pages, 1 landscape pages, 2 the pages oriented
// otherwise than the first page that has an orientation. Square pages are
// never picked and do not set the first orientation. The page's answer
// reaches every object of the page.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOPage;

class GOVSelectByPageOrientation : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4211;
    enum Action : int32_t { kSelectPortrait = 0, kSelectLandscape = 1, kSelectOtherThanFirst = 2 };

    GOVSelectByPageOrientation(int32_t action, int32_t referenceBox);
    // The copy starts without a first orientation.
    GOVSelectByPageOrientation(const GOVSelectByPageOrientation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageOrientation(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    // Version 1 (the action alone) for the media box, else version 2 with
    // the box under key 2.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    int32_t GetAction() const { return fAction; }
    int32_t GetFirstOrientation() const { return fFirstOrientation; }
    int32_t GetReferenceBox() const { return fReferenceBox; }

private:
    int32_t fAction;
    int32_t fFirstOrientation;
    bool fLastResult = false;
    int32_t fReferenceBox;
};
