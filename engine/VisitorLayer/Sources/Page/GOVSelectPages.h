#pragma once
// Selects pages by their number. Identity 2043 takes a page range and a
// parity: page type 1 every page in the range, 2 the even-numbered ones,
// 3 the odd-numbered ones. Identity 1231 takes a special page type: 1 the
// first page, 2 the last, 3 even and/or odd pages, 4 the same within the
// range, 5 every page of a document whose page count passes a comparison.
// A page's number is its index plus 1. The page answers when it begins and
// every object on it follows that answer.
//
// Page-count comparisons (ComparePageCount): 1 less than, 2 at most, 3
// equal, 4 not equal, 5 more than, 6 at least, 7 odd, 8 even, 9 not a
// multiple of the number (never for a number of 0); other codes never.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GRangeSet.h"

class GOVSelectPages : public GOVDefaultSelect {
public:
    static constexpr int32_t kRangeIdentity = 2043;
    static constexpr int32_t kSpecialIdentity = 1231;

    enum SpecialPageType : int32_t {
        kFirstPage = 1,
        kLastPage = 2,
        kEvenOdd = 3,
        kEvenOddInRange = 4,
        kPageCount = 5,
    };

    // Identity 2043, page type 1.
    explicit GOVSelectPages(const GRangeSet& range);
    // Identity 1231: the range holds every page, even and odd are both set.
    explicit GOVSelectPages(int32_t specialPageType);
    // Identity 1231, special page type 5, an empty range.
    GOVSelectPages(int32_t compare, int32_t numberOfPages);
    GOVSelectPages(const GOVSelectPages& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectPages(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;
    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;

    bool ComparePageCount(int32_t count) const;

    bool IsRangeSelection() const { return GetIdentityCode() == kRangeIdentity; }
    const GRangeSet& GetRange() const { return fRange; }
    int32_t GetPageType() const { return fPageType; }
    bool GetEven() const { return fEven; }
    bool GetOdd() const { return fOdd; }
    int32_t GetSpecialPageType() const { return fSpecialPageType; }
    int32_t GetCompare() const { return fCompare; }
    int32_t GetNumberOfPages() const { return fNumberOfPages; }

    // The range as the description shows it: "5,7,10-15,20-".
    static GString RangeText(const GRangeSet& range);

private:
    void Construct(int32_t identity);
    bool SelectsDocument(GODocument* document);

    GRangeSet fRange;
    int32_t fPageType = 1;
    bool fEven = true;
    bool fOdd = true;
    int32_t fSpecialPageType = 0;
    int32_t fCompare = 0;
    int32_t fNumberOfPages = 0;
    int32_t fPageCount = -1;
    bool fPageResult = false;
};
