/*
 * Compares the page count of a document with a reference number and logs a hit when the
 * requirement is broken. LogDocument only remembers the document; LogDocumentEnd fetches the
 * count, forgets the document and asks IsHit. The requirement codes run through IsHit,
 * ReportedComparison, SetUpMessages and WriteRecordReport, so a new code has to be added to all of
 * them. Texts state what was found, not what was required, which is why the comparison is turned
 * round before it is shown.
 */
#include "GOVCheckNumPages.h"

#include "GBuffer.h"
#include "GException.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVNumPagesName = 410539;
constexpr int32_t kGOVNumPagesCompareMessage = 4301117;
constexpr int32_t kGOVNumPagesParityMessage = 4301122;
constexpr int32_t kGOVNumPagesCompareLine = 301117;
constexpr int32_t kGOVNumPagesParityLine = 301122;
// "less than" .. "more than" at this id plus the code.
constexpr int32_t kGOVNumPagesComparisonWords = 440019;
constexpr int32_t kGOVNumPagesIs = 440029;
constexpr int32_t kGOVNumPagesEven = 440030;
constexpr int32_t kGOVNumPagesOdd = 440031;
constexpr int32_t kGOVNumPagesNotMultiple = 440032;

}  // namespace

GOVCheckNumPages::GOVCheckNumPages(int32_t compareOperator, int32_t numOfPages)
    : fCompareOperator(compareOperator), fNumOfPages(numOfPages) {
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(4);
    PublishParameters();
}

// The remembered document is not copied; a copy starts with none.
GOVCheckNumPages::GOVCheckNumPages(const GOVCheckNumPages& other)
    : GOVDefaultCheck(other), fCompareOperator(other.fCompareOperator), fNumOfPages(other.fNumOfPages) {
    PublishParameters();
}

void GOVCheckNumPages::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNumPages(1, 1)); }

void GOVCheckNumPages::GetName(GString& out) const { GStringTable::GetString(kGOVNumPagesName, out); }

void GOVCheckNumPages::SaveParameters(GOValueDict& stored) {
    GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(1, fNumOfPages);
    stored.PutLong(2, fCompareOperator);
}

void GOVCheckNumPages::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // With any other version the current settings stay as they are, and the parameters are still
    // refreshed from them.
    if (version == 1 || version == 2) {
        GOVDocumentSupport::TakeLong(stored, 1, fNumOfPages);
        GOVDocumentSupport::TakeLong(stored, 2, fCompareOperator);
    }
    UpdateParameters();
}

void GOVCheckNumPages::PublishParameters() {
    SetParameter(GBuffer("NumOfPages"), GValue(fNumOfPages));
    SetParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
}

void GOVCheckNumPages::UpdateParameters() {
    ReplaceParameter(GBuffer("NumOfPages"), GValue(fNumOfPages));
    ReplaceParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
}

void GOVCheckNumPages::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "NumOfPages", fNumOfPages);
    GOVDocumentSupport::ReadParameter(*this, "CompareOperator", fCompareOperator);
}

void GOVCheckNumPages::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // A document left over from an earlier run must not be judged at the end of this one.
    fDocument = nullptr;
}

int32_t GOVCheckNumPages::ReportedComparison(int32_t compareOperator) {
    // Indexed by the requirement code; entry 0 is a filler. Requirement 2, at most, is broken by
    // more than, code 6, so the id is 440019 + 6 = 440025.
    static const int32_t kOpposite[] = {0, 5, 6, 4, 3, 1, 2};
    if (compareOperator >= 1 && compareOperator <= 6)
        return kGOVNumPagesComparisonWords + kOpposite[compareOperator];
    // Codes 7 and 8 give 0 as well, because the callers word the parity cases themselves.
    return compareOperator == 9 ? kGOVNumPagesNotMultiple : 0;
}

void GOVCheckNumPages::SetUpMessages() {
    if (fCompareOperator == 7 || fCompareOperator == 8) {
        SetMessage(kGOVNumPagesParityMessage);
        SetRecordValue(GBuffer("IsOrIsNot"), kGOVNumPagesIs);
        // The word names the parity found: code 7 requires an odd count, so its hit says even.
        SetRecordValue(GBuffer("OddOrEven"), fCompareOperator == 7 ? kGOVNumPagesEven : kGOVNumPagesOdd);
    } else {
        SetMessage(kGOVNumPagesCompareMessage);
        // An id of 0 means that there is no word, and the Comparator value is then left unset.
        if (const int32_t word = ReportedComparison(fCompareOperator)) SetRecordValue(GBuffer("Comparator"), word);
    }
    SetRecordNumber(GBuffer("ReferenceNumberOfPages"), fNumOfPages);
}

bool GOVCheckNumPages::IsHit(int32_t compareOperator, int32_t reference, int32_t count) {
    // In 64 bits the remainder cannot overflow, which in 32 bits it would for the smallest integer
    // and a reference of -1.
    const int64_t n = reference, c = count;
    // Each case is the negation of the requirement. With code 5, at least, and a reference of 8, a
    // count of 7 is a hit and 8 is not.
    switch (compareOperator) {
        case 1: return c >= n;
        case 2: return c > n;
        case 3: return c != n;
        case 4: return c == n;
        case 5: return c < n;
        case 6: return c <= n;
        case 7: return c % 2 == 0;
        // Compared with 0 and not with 1, because the remainder of a negative count is negative:
        // -1 % 2 is -1, so an unknown count is treated as odd.
        case 8: return c % 2 != 0;
        // No division by a reference of 0: nothing is a multiple of it to require.
        case 9: return n != 0 && c % n != 0;
        default: return false;
    }
}

void GOVCheckNumPages::LogDocument(GODocument* document) { fDocument = document; }

void GOVCheckNumPages::LogDocumentEnd() {
    if (!fDocument) return;
    // A failed count stays at -1 and is still judged: it breaks at least 1, but satisfies less
    // than 10.
    int32_t count = -1;
    try {
        count = fDocument->GetPageCount();
    } catch (const GException&) {
        count = -1;
    }
    // Cleared before the hit is logged, so a second end call without a new LogDocument does
    // nothing.
    fDocument = nullptr;
    if (IsHit(fCompareOperator, fNumOfPages, count)) LogHitWithNumber(GBuffer("NumberOfProcessedPages"), count);
}

bool GOVCheckNumPages::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    // The number shown is the reference from the current settings, not the count that was found.
    // The comparison stays empty for a code without a word.
    GString comparison, number(fNumOfPages);
    if (fCompareOperator == 7 || fCompareOperator == 8) {
        GString is, parity;
        GStringTable::GetString(kGOVNumPagesIs, is);
        GStringTable::GetString(fCompareOperator == 7 ? kGOVNumPagesEven : kGOVNumPagesOdd, parity);
        GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVNumPagesParityLine, is, parity));
    } else {
        if (const int32_t id = ReportedComparison(fCompareOperator)) GStringTable::GetString(id, comparison);
        GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVNumPagesCompareLine, comparison, number));
    }
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckNumPages::DescribeArguments() const {
    return "(" + std::to_string(fCompareOperator) + ", " + std::to_string(fNumOfPages) + ")";
}
