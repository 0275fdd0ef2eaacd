#pragma once
// Selection of the document when a text field of its information
// (GOVDocInfoMatch) satisfies the comparator against the compare text:
// 1 equals, 2 does not equal, 3 is empty, 4 contains one of its words,
// 5 contains none (identity 3100). ReadFrom as the information check's;
// with 3 the two locations must also agree. Every object visited after the
// document gets the document's answer.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GOVDocInfoMatch.h"
#include "GString.h"

class GOVSelectByDocInfo : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3100;

    GOVSelectByDocInfo(int32_t infoType, int32_t operation, const GString& compareString, bool exactMatch,
                       int32_t readFrom);
    GOVSelectByDocInfo(const GOVSelectByDocInfo& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectDocument(GODocument* document) override;
    bool SelectObject(GOObject* object) override;

    // Whether the document satisfies the settings.
    bool Test(GODocument& document) const;

    int32_t GetInfoType() const { return fInfoType; }
    int32_t GetOperation() const { return fOperation; }
    const GString& GetCompareString() const { return fCompareString; }
    bool GetExactMatch() const { return fExactMatch; }
    int32_t GetReadFrom() const { return fReadFrom; }

private:
    int32_t fInfoType;
    int32_t fOperation;
    GString fCompareString;
    bool fExactMatch;
    int32_t fReadFrom;
    GOVDocInfoMatch fMatch;
    bool fSelected = false;
};
