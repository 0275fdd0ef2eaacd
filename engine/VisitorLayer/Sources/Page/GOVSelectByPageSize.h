#pragma once
// Selects pages by the size of one page box (cut to the media box): with
// `FirstPageAsReference` the first page visited gives the reference size.
// Select type 0 picks the pages whose size differs from the reference by
// more than 1 point in width or height, any other type those of the same
// size; the reference page itself is picked only by type 1. The page's
// answer reaches every object of the page.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GSizeBase.h"

class GOPage;

class GOVSelectByPageSize : public GOVDefaultSelect {
public:
    typedef GSizeBase<double> Size;

    static constexpr int32_t kIdentity = 4212;

    GOVSelectByPageSize(int32_t selectType, int32_t boxType);
    GOVSelectByPageSize(const GOVSelectByPageSize& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageSize(*this); }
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

    bool GetFirstPageAsReference() const { return fFirstPageAsReference; }
    void SetFirstPageAsReference(bool on);
    int32_t GetSelectType() const { return fSelectType; }
    const Size& GetSize() const { return fSize; }
    void SetSize(const Size& size);
    int32_t GetBoxType() const { return fBoxType; }
    bool GetReferenceTaken() const { return fReferenceTaken; }
    bool GetLastResult() const { return fLastResult; }

private:
    bool fFirstPageAsReference = true;
    int32_t fSelectType;
    bool fReferenceTaken = false;
    Size fSize;
    int32_t fBoxType;
    bool fLastResult = false;
};
