#pragma once
// Selects a page when enough of its content was selected by the step before
// it: the count of selected content objects at any depth (and of selected
// sub-paths of unselected paths) is compared with a number at the end of
// the page. Unless only the page object is wanted, a selected page gets all
// its content selected too, so the fixes that follow reach every object.
//
// Comparison ("CompareOperator"): 1 less than, 2 at most, 3 equal, 4 not
// equal, 5 at least (the default), 6 more than; any other never holds.
#include <cstdint>

#include "GComparator.h"
#include "GOVDefaultSelect.h"

class GOVSelectPageIfObjSel : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2071;

    explicit GOVSelectPageIfObjSel(bool pageObjectOnly);
    // The settings; the count starts at 0.
    GOVSelectPageIfObjSel(const GOVSelectPageIfObjSel& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectPageIfObjSel(*this); }
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    int32_t GetSelectionInputCount() const override { return 1; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectContentObject(GOContentObject* object) override;
    bool SelectSubPath(GOSubPath* object) override;
    bool SelectEndPage(GOPage* page) override;

    bool GetPageObjectOnly() const { return fPageObjectOnly; }
    int32_t GetOperator() const { return fComparator.GetOperator(); }
    int32_t GetNumberOfObjects() const { return fNumberOfObjects; }
    int32_t GetCount() const { return fCount; }
    void SetComparison(int32_t op, int32_t numberOfObjects);

private:
    int32_t fCount = 0;
    GComparator<long> fComparator;
    int32_t fNumberOfObjects = 1;
    bool fPageObjectOnly;
};
