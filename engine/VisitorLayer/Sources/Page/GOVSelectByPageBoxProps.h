#pragma once
// Selects pages by a property of their boxes ("SelectOption"):
//   666 the box "PageBox" is defined (or, with "SelectIfBoxNotDefined",
//       is not); a crop box counts when the page tree gives it;
//   667 both boxes of a pair are defined and differ by more than half a
//       point in a coordinate ("PageBox" 101: crop box and trim box, 102:
//       art box and trim box);
//   668 the box as stored reaches more than half a point beyond the media
//       box on a side;
//   669 the bleed box stands around the box "PageBox2" by a margin that
//       compares with "Points" on every side ("CompareOperation" 2 to 6 as
//       the tolerance comparator's operators, any other as 1; tolerance
//       half a point).
// Any other option selects nothing. Unless "SelectPageObjOnly" is set, the
// objects of a selected page are selected too.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOPage;

class GOVSelectByPageBoxProps : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3118;

    GOVSelectByPageBoxProps(bool selectPageObjOnly, int32_t selectOption, int32_t pageBox, int32_t pageBox2,
                            double points, int32_t compareOperation, bool selectIfBoxNotDefined);
    GOVSelectByPageBoxProps(const GOVSelectByPageBoxProps& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageBoxProps(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    // A record without key 7 selects the page's objects as well.
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    // The test of one page.
    bool Meets(GOPage* page) const;

    int32_t GetPageBox() const { return fPageBox; }
    int32_t GetPageBox2() const { return fPageBox2; }
    int32_t GetSelectOption() const { return fSelectOption; }
    double GetPoints() const { return fPoints; }
    int32_t GetCompareOperation() const { return fCompareOperation; }
    bool GetSelectIfBoxNotDefined() const { return fSelectIfBoxNotDefined; }
    bool GetSelectPageObjOnly() const { return fSelectPageObjOnly; }

private:
    int32_t fPageBox;
    int32_t fPageBox2;
    int32_t fSelectOption;
    double fPoints;
    int32_t fCompareOperation;
    bool fSelectIfBoxNotDefined;
    bool fSelectPageObjOnly;
    bool fLastResult = false;
};
