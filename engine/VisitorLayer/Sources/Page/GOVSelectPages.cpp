/*
 * Decides page by page whether a page's number, or its document's page count, meets the settings,
 * and repeats that answer for the objects on the page. One class serves two identities, and
 * IsRangeSelection picks the fields, the stored layout and the description that apply.
 * SelectDocument, when run before the pages, records the count for the last-page test; without it
 * SelectBeginPage asks the page's document. SelectBeginPage leaves its answer in fPageResult,
 * which SelectObject returns until the next page begins. Document objects are answered separately,
 * from the page count and the settings but without the range.
 */
#include "GOVSelectPages.h"

#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectPagesName = 400070;
constexpr int32_t kGOVSelectPagesRangeDescription = 471301;
constexpr int32_t kGOVSelectPagesSpecialDescription = 400071;
constexpr int32_t kGOVSelectPagesFirstPage = 450410;
constexpr int32_t kGOVSelectPagesLastPage = 450411;
constexpr int32_t kGOVSelectPagesAllPages = 450412;
constexpr int32_t kGOVSelectPagesPageCountIs = 450414;
constexpr int32_t kGOVSelectPagesNoPages = 450420;
constexpr int32_t kGOVSelectPagesEvenPages = 450421;
constexpr int32_t kGOVSelectPagesOddPages = 450422;
constexpr int32_t kGOVSelectPagesPageRange = 440304;

// The stored code of the special page type that older readers understand.
enum GOVSelectPagesOlderCode : int32_t { kOlderEven = 1, kOlderOdd = 2, kOlderFirst = 3, kOlderLast = 4, kOlderCount = 5 };

bool GOVSelectPagesEven(int32_t n) { return n % 2 == 0; }

}  // namespace

GOVSelectPages::GOVSelectPages(const GRangeSet& range) : fRange(range) { Construct(kRangeIdentity); }

GOVSelectPages::GOVSelectPages(int32_t specialPageType) : fSpecialPageType(specialPageType) {
    fRange.SetAll();
    Construct(kSpecialIdentity);
}

GOVSelectPages::GOVSelectPages(int32_t compare, int32_t numberOfPages)
    : fSpecialPageType(kPageCount), fCompare(compare), fNumberOfPages(numberOfPages) {
    Construct(kSpecialIdentity);
}

// The running state is copied along with the settings, so a clone made between SelectDocument and
// SelectBeginPage still has the page count that the last-page test reads.
GOVSelectPages::GOVSelectPages(const GOVSelectPages& other)
    : GOVDefaultSelect(other),
      fRange(other.fRange),
      fPageType(other.fPageType),
      fEven(other.fEven),
      fOdd(other.fOdd),
      fSpecialPageType(other.fSpecialPageType),
      fCompare(other.fCompare),
      fNumberOfPages(other.fNumberOfPages),
      fPageCount(other.fPageCount),
      fPageResult(other.fPageResult) {}

void GOVSelectPages::Construct(int32_t identity) {
    SetIdentityNumber(identity);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

// One prototype for each identity, since LoadParameters reads a dictionary by the identity the
// object already has. The cast picks the special-type constructor.
void GOVSelectPages::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectPages(GRangeSet()));
    GOVRegistry::RegisterPrototype(new GOVSelectPages(static_cast<int32_t>(kFirstPage)));
}

void GOVSelectPages::GetName(GString& out) const { GStringTable::GetString(kGOVSelectPagesName, out); }

GString GOVSelectPages::RangeText(const GRangeSet& range) {
    GString text;
    if (range.RangeCount() > 0) range.Format(text, 0, GString(","), GString("-"));
    return text;
}

void GOVSelectPages::GetDescription(GString& out) const {
    GString what;
    if (IsRangeSelection()) {
        // Page types other than 2 and 3 read as all pages, just as SelectBeginPage applies no
        // parity to them.
        const int32_t id = fPageType == 2   ? kGOVSelectPagesEvenPages
                           : fPageType == 3 ? kGOVSelectPagesOddPages
                                            : kGOVSelectPagesAllPages;
        GStringTable::GetString(id, what);
        out = GOVDocumentSupport::FormatText(kGOVSelectPagesRangeDescription, what, RangeText(fRange));
        return;
    }
    int32_t id = 0;
    switch (fSpecialPageType) {
        case kFirstPage: id = kGOVSelectPagesFirstPage; break;
        case kLastPage: id = kGOVSelectPagesLastPage; break;
        case kEvenOdd:
            id = fEven && fOdd ? kGOVSelectPagesAllPages
                 : fEven       ? kGOVSelectPagesEvenPages
                 : fOdd        ? kGOVSelectPagesOddPages
                               : kGOVSelectPagesNoPages;
            break;
        case kEvenOddInRange: id = kGOVSelectPagesPageRange; break;
        case kPageCount: id = kGOVSelectPagesPageCountIs; break;
        default: break;
    }
    if (id) GStringTable::GetString(id, what);
    out = GOVDocumentSupport::FormatText(kGOVSelectPagesSpecialDescription, what);
}

// Key 1 has two meanings: the page type under the range identity, an older code under the special
// one. The special form adds its type, flags and range under keys 10 to 13, because the older code
// alone cannot hold them.
void GOVSelectPages::SaveParameters(GOValueDict& stored) {
    if (IsRangeSelection()) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        stored.PutLong(1, fPageType);
        stored.PutRange(2, fRange);
        return;
    }
    if (fSpecialPageType == kPageCount) {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutLong(1, kOlderCount);
        stored.PutLong(14, fCompare);
        stored.PutLong(15, fNumberOfPages);
    } else {
        GOVDocumentSupport::StoreVersion(stored, 1);
        switch (fSpecialPageType) {
            case kFirstPage:
            // Even or odd pages within a range have no older code of their own, so key 1 says
            // first page here; key 10 still holds the real type 4.
            case kEvenOddInRange: stored.PutLong(1, kOlderFirst); break;
            case kLastPage: stored.PutLong(1, kOlderLast); break;
            case kEvenOdd: stored.PutLong(1, fEven ? kOlderEven : kOlderOdd); break;
            default: break;
        }
    }
    stored.PutLong(10, fSpecialPageType);
    stored.PutBool(11, fEven);
    stored.PutBool(12, fOdd);
    stored.PutRange(13, fRange);
}

void GOVSelectPages::LoadParameters(const GOValueDict& stored) {
    if (IsRangeSelection()) {
        stored.GetLong(1, fPageType);
        GRangeSet range;
        if (stored.GetRange(2, range)) fRange = range;
        UpdateParameters();
        return;
    }
    // The order of these tests matters. Version 2 marks a page-count comparison and needs only
    // keys 14 and 15. Key 10 goes before key 1, since a type 4 selection is also stored with older
    // code 3 and would come back as first page if key 1 were read first.
    if (GetStoredVersion(stored) == 2) {
        fSpecialPageType = kPageCount;
        stored.GetLong(14, fCompare);
        stored.GetLong(15, fNumberOfPages);
    } else if (stored.Has(10)) {
        stored.GetLong(10, fSpecialPageType);
        stored.GetBool(11, fEven);
        stored.GetBool(12, fOdd);
        GRangeSet range;
        if (stored.GetRange(13, range)) fRange = range;
    } else {
        int32_t older = 0;
        stored.GetLong(1, older);
        switch (older) {
            case kOlderEven: fSpecialPageType = kEvenOdd, fEven = true, fOdd = false; break;
            case kOlderOdd: fSpecialPageType = kEvenOdd, fEven = false, fOdd = true; break;
            case kOlderFirst: fSpecialPageType = kFirstPage; break;
            case kOlderLast: fSpecialPageType = kLastPage; break;
            default: break;
        }
    }
    UpdateParameters();
}

void GOVSelectPages::PublishParameters() {
    SetParameter(GBuffer("PageType"), GValue(fPageType));
    SetParameter(GBuffer("PageRange"), GValue(fRange));
    SetParameter(GBuffer("SpecialPageType"), GValue(fSpecialPageType));
    SetParameter(GBuffer("Even"), GValue(fEven));
    SetParameter(GBuffer("Odd"), GValue(fOdd));
    SetParameter(GBuffer("Compare"), GValue(fCompare));
    SetParameter(GBuffer("NumOfPages"), GValue(fNumberOfPages));
}

void GOVSelectPages::UpdateParameters() {
    ReplaceParameter(GBuffer("PageType"), GValue(fPageType));
    ReplaceParameter(GBuffer("PageRange"), GValue(fRange));
    ReplaceParameter(GBuffer("SpecialPageType"), GValue(fSpecialPageType));
    ReplaceParameter(GBuffer("Even"), GValue(fEven));
    ReplaceParameter(GBuffer("Odd"), GValue(fOdd));
    ReplaceParameter(GBuffer("Compare"), GValue(fCompare));
    ReplaceParameter(GBuffer("NumOfPages"), GValue(fNumberOfPages));
}

void GOVSelectPages::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageType", fPageType);
    // fRange stays as it is when the parameter is missing or yields no GRangeSet.
    if (GValue* value = FindParameter(GBuffer("PageRange")))
        if (const GRangeSet* range = value->PeekValue<GRangeSet>()) fRange = *range;
    GOVDocumentSupport::ReadParameter(*this, "SpecialPageType", fSpecialPageType);
    GOVDocumentSupport::ReadParameter(*this, "Even", fEven);
    GOVDocumentSupport::ReadParameter(*this, "Odd", fOdd);
    GOVDocumentSupport::ReadParameter(*this, "Compare", fCompare);
    GOVDocumentSupport::ReadParameter(*this, "NumOfPages", fNumberOfPages);
}

// Codes 5 and 6 stand in the opposite order to GOVSelectSize::Compares: here 5 is strict and 6
// includes equality. Code 9 tests for zero before taking the remainder, as division by zero is
// undefined; with a number of 4, a count of 10 leaves 2 and passes, while 12 leaves 0 and fails.
bool GOVSelectPages::ComparePageCount(int32_t n) const {
    const int32_t N = fNumberOfPages;
    switch (fCompare) {
        case 1: return n < N;
        case 2: return n <= N;
        case 3: return n == N;
        case 4: return n != N;
        case 5: return n > N;
        case 6: return n >= N;
        case 7: return !GOVSelectPagesEven(n);
        case 8: return GOVSelectPagesEven(n);
        // No count is a multiple of nothing, and none is selected for it.
        case 9: return N != 0 && n % N != 0;
        default: return false;
    }
}

// Answers for the document object at both its start and its end. The range is not consulted: page
// type 2 takes a document of 6 pages and refuses one of 7, whatever pages fRange holds.
bool GOVSelectPages::SelectsDocument(GODocument* document) {
    if (!document) return false;
    const int32_t n = document->GetPageCount();
    if (IsRangeSelection()) {
        switch (fPageType) {
            case 1: return true;
            case 2: return GOVSelectPagesEven(n);
            case 3: return !GOVSelectPagesEven(n);
            default: return false;
        }
    }
    switch (fSpecialPageType) {
        // The count is kept for SelectBeginPage; the document itself is not selected.
        case kLastPage: fPageCount = n; return false;
        case kEvenOdd: return (fEven && GOVSelectPagesEven(n)) || (fOdd && !GOVSelectPagesEven(n));
        case kPageCount: return ComparePageCount(n);
        default: return false;
    }
}

bool GOVSelectPages::SelectDocument(GODocument* document) { return SelectsDocument(document); }

bool GOVSelectPages::SelectEndDocument(GODocument* document) { return SelectsDocument(document); }

bool GOVSelectPages::SelectBeginPage(GOPage* page) {
    // Cleared before the null test, so objects visited after a null page do not follow the
    // previous page's answer.
    fPageResult = false;
    if (!page) return false;
    const int32_t k = page->GetIndex() + 1;
    bool result = false;
    if (IsRangeSelection()) {
        const bool in = fRange.IsAll() || fRange.Contains(k);
        switch (fPageType) {
            case 2: result = in && GOVSelectPagesEven(k); break;
            case 3: result = in && !GOVSelectPagesEven(k); break;
            default: result = in; break;
        }
    } else {
        GODocument* document = page->GetDocument();
        // Both flags together let every number through, neither lets none: page 4 needs fEven,
        // page 5 needs fOdd.
        const bool parity = (fEven && GOVSelectPagesEven(k)) || (fOdd && !GOVSelectPagesEven(k));
        switch (fSpecialPageType) {
            case kFirstPage: result = k == 1; break;
            case kLastPage: {
                // The count from SelectDocument wins, then the page's own document. With neither,
                // the count is -1, which no page number from 1 up equals.
                const int32_t count = fPageCount != -1 ? fPageCount : document ? document->GetPageCount() : -1;
                result = k == count;
                break;
            }
            case kEvenOdd: result = parity; break;
            case kEvenOddInRange: result = parity && (fRange.IsAll() || fRange.Contains(k)); break;
            // Asks the document here, since SelectsDocument fills fPageCount only for the
            // last-page type.
            case kPageCount: result = document && ComparePageCount(document->GetPageCount()); break;
            default: break;
        }
    }
    fPageResult = result;
    return result;
}

bool GOVSelectPages::SelectObject(GOObject*) { return fPageResult; }
