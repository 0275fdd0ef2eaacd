#pragma once
// Selects the pages whose two boxes (each cut to the media box) differ in
// size by other than the given difference: width 1 - width 2 or height 1 -
// height 2 off by more than 0.001 point. The objects of a selected page are
// selected too.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GSizeBase.h"

class GOPage;

class GOVSelectDiffPageBoxes : public GOVDefaultSelect {
public:
    typedef GSizeBase<double> Size;

    static constexpr int32_t kIdentity = 4228;

    GOVSelectDiffPageBoxes(int32_t boxType1, int32_t boxType2, const Size& difference);
    GOVSelectDiffPageBoxes(const GOVSelectDiffPageBoxes& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectDiffPageBoxes(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    bool Meets(GOPage* page) const;

    const Size& GetDifference() const { return fDifference; }
    int32_t GetPageBoxType1() const { return fPageBoxType1; }
    int32_t GetPageBoxType2() const { return fPageBoxType2; }

private:
    Size fDifference;
    int32_t fPageBoxType1;
    int32_t fPageBoxType2;
    bool fLastResult = false;
};
