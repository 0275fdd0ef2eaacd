#pragma once
// "Check for differences in page boxes": reports the pages whose two boxes
// (each cut to the media box) do not differ in width and height by the
// required difference, within 0.001 point. Identity 1204 for the bleed box
// against the trim box, 1203 for any other pair.
#include <cstdint>
#include <string>

#include "GOVCheck.h"
#include "GSizeBase.h"

class GOPage;

class GOVCheckDiffPageBoxes : public GOVDefaultCheck {
public:
    typedef GSizeBase<double> Size;

    static constexpr int32_t kIdentity = 1203;
    static constexpr int32_t kBleedTrimIdentity = 1204;

    GOVCheckDiffPageBoxes(int32_t boxType1, int32_t boxType2, const Size& difference);
    GOVCheckDiffPageBoxes(const GOVCheckDiffPageBoxes& other);

    // The crop box against the art box (1203) and the bleed box against the
    // trim box (1204), both with no difference.
    static void Register();
    static int32_t IdentityOf(int32_t boxType1, int32_t boxType2);

    GOVisitorBase* Clone() const override { return new GOVCheckDiffPageBoxes(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // Key 1 the difference, keys 2 and 3 the boxes; no version list.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetPageBoxType1() const { return fPageBoxType1; }
    int32_t GetPageBoxType2() const { return fPageBoxType2; }
    const Size& GetDifference() const { return fDifference; }
    // "(box 1, box 2, width difference, height difference)".
    std::string DescribeArguments() const;

private:
    // The selection and the identity follow the settings.
    void Rebuild();

    int32_t fPageBoxType1;
    int32_t fPageBoxType2;
    Size fDifference;
};
