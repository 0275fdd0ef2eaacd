#pragma once
// Checks a property of the page boxes ("CheckOption"), through the page box
// property selection (GOVSelectByPageBoxProps) that picks the failing pages:
//   314 (3119) the box "PageBox" is not defined;
//   315 (3120) trim box and crop box ("PageBox" 101) or trim box and art box
//       (102) are both defined and differ by more than half a point;
//   316 (3121) the box reaches more than half a point beyond the media box;
//   317 (3122) the bleed box stands around "PageBox2" by margins that all
//       compare with "Points" by "CompareOperation" (half a point of
//       tolerance).
// The identity follows the option given to the constructor; loading keeps
// it. A stored option outside 314 to 317 checks nothing.
#include <cstdint>

#include "GOVCheck.h"

class GOPage;

class GOVCheckPageBoxProps : public GOVDefaultCheck {
public:
    enum Option : int32_t { kBoxDefined = 314, kBoxesConsistent = 315, kBoxNotTooLarge = 316, kBleedAround = 317 };
    static constexpr int32_t kFirstIdentity = 3119;

    GOVCheckPageBoxProps(int32_t option, int32_t pageBox, int32_t pageBox2, double points, int32_t compareOperation);
    GOVCheckPageBoxProps(const GOVCheckPageBoxProps& other);

    // The four prototypes, one per option.
    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageBoxProps(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    // Builds the selection again from what was read.
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    // Pages are judged, not the document.
    void LogDocument(GODocument*) override {}
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetCheckOption() const { return fCheckOption; }
    int32_t GetPageBox() const { return fPageBox; }
    int32_t GetPageBox2() const { return fPageBox2; }
    double GetPoints() const { return fPoints; }
    int32_t GetCompareOperation() const { return fCompareOperation; }

    // Fields of the stored report records that the report lines read.
    enum RecordField : int32_t { kFieldFirstText = 24, kFieldSecondText = 26, kFieldPoints = 20, kFieldThirdText = 27 };

private:
    bool HasKnownOption() const { return fCheckOption >= kBoxDefined && fCheckOption <= kBleedAround; }
    void MakeSelection();

    int32_t fPageBox;
    int32_t fPageBox2;
    int32_t fCheckOption;
    double fPoints;
    int32_t fCompareOperation;
};
