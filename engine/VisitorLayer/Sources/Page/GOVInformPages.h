#pragma once
// The page facts of every preflight report. GOVInformPages records, once per
// document, the number of pages and the pages of its range (0-based indexes)
// that the document really has, as page numbers ("3,6-7"); a run gives it
// its own page range. GOVInformPageBoxes records, for every page, the five
// page boxes the page itself defines (as the page gives them, not cut to
// another box; the empty text for one it lacks) and its rotation. Neither
// opens page contents.
#include <cstdint>

#include "GOVInform.h"
#include "GRangeSet.h"

class GOVRegistrationBlock;
class XAReportRecordCursor;

class GOVInformPages : public GOVDefaultInform {
public:
    static constexpr int32_t kIdentity = 1213;

    explicit GOVInformPages(const GRangeSet& pageRange);
    GOVInformPages(const GOVInformPages& other);

    GOVisitorBase* Clone() const override { return new GOVInformPages(*this); }
    void GetName(GString& out) const override;
    // 2: the whole range is stored; version 1 kept only the first and last
    // index of one interval.
    int32_t GetVersion() const override { return 2; }
    int32_t GetCategory() const override { return 9; }

    // The range under key 3 and its first interval under keys 1 and 2; a
    // range of one interval claims version 1, which every reader can load.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // "PageRange".
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    void InformDocument(GODocument* document) override;
    // "Pages" with the count and "Page Range" with the pages of a record.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    const GRangeSet& GetPageRange() const { return fPageRange; }

    // The prototypes of both page inform steps.
    static GOVRegistrationBlock* MakeRegistration();

    // Fields of the stored report records read by WriteRecordReport: the
    // pages as a page-range value, the count, and the first and last page
    // that stand in for a missing range.
    enum RecordField : int32_t { kFieldPages = 9, kFieldCount = 10, kFieldFirstPage = 11, kFieldLastPage = 12 };

private:
    GRangeSet fPageRange;
};

class GOVInformPageBoxes : public GOVDefaultInform {
public:
    static constexpr int32_t kIdentity = 4331;

    GOVInformPageBoxes();

    GOVisitorBase* Clone() const override { return new GOVInformPageBoxes(*this); }
    void GetName(GString& out) const override;
    int32_t GetCategory() const override { return 11; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void SetUpMessages() override;
    void InformBeginPage(GOPage* page) override;
};
