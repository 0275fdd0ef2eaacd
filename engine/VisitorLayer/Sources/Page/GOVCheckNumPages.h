#pragma once
// "Check number of pages": at the end of the document, reports it when its
// page count breaks the requirement against the reference number: 1 less
// than, 2 at most, 3 equal, 4 not equal, 5 at least, 6 more than; 7 odd,
// 8 even, 9 a multiple of the reference (reference 0: nothing reported). A
// page count the page tree cannot give counts as -1. The hit carries the
// count as "NumberOfProcessedPages". Stored: version 2, key 1 the
// reference, key 2 the requirement.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVCheckNumPages : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1163;

    GOVCheckNumPages(int32_t compareOperator, int32_t numOfPages);
    GOVCheckNumPages(const GOVCheckNumPages& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckNumPages(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void PrepareRun() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;
    void LogDocumentEnd() override;

    // Whether a document of `count` pages breaks the requirement.
    static bool IsHit(int32_t compareOperator, int32_t reference, int32_t count);
    // The id of the comparison word a report shows for a requirement of
    // codes 1 to 6 and 9 (the opposite comparison); 0 for the others.
    static int32_t ReportedComparison(int32_t compareOperator);

    int32_t GetCompareOperator() const { return fCompareOperator; }
    int32_t GetNumOfPages() const { return fNumOfPages; }
    std::string DescribeArguments() const;

private:
    int32_t fCompareOperator;
    int32_t fNumOfPages;
    GODocument* fDocument = nullptr;
};
