#pragma once
// "Add pages" (identity 3114): once per document, inserts blank pages
// shaped like the first page, or copies of pages of a source PDF, at chosen
// places: before or after given pages, before or after the last page.
// Either a fixed number goes to every place, or, with a stop condition, as
// many as bring the page count to a target (at least a number, a multiple
// of it, odd or even). The new pages and their content get the last-added
// mark. A chosen source PDF is stored whole inside the action, so that the
// action works wherever it is loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "GOVAdd.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GString.h"

class GAStream;
class GOPage;
class GrRecordConfiguration;

class GOVAddPages : public GOVDefaultAdd {
public:
    static constexpr int32_t kIdentity = 3114;

    // Stop conditions.
    static constexpr int32_t kUntil = 1;
    static constexpr int32_t kUntilMultipleOf = 2;
    static constexpr int32_t kUntilOdd = 3;
    static constexpr int32_t kUntilEven = 4;

    // Decoded source files above this size count as no valid PDF.
    static constexpr int64_t kMaxSourceBytes = int64_t(512) << 20;
    // No run makes a document longer than a PDF can hold pages (each
    // needs an object of its own).
    static constexpr int64_t kMaxPageCount = 8388607;

    // The PDF whose pages are copied. A private copy (made from the stored
    // bytes) is deleted when the last reference goes.
    class SourceFile : public GRefCount {
    public:
        // A file of the user's; probed at once.
        explicit SourceFile(const GPathName& path);
        // A private copy of a stored stream in the engine's temporary folder;
        // invalid when it cannot be written or is too large.
        explicit SourceFile(const GAStream& stored);
        ~SourceFile() override;

        const GPathName& GetPath() const { return fPath; }
        bool IsTemporary() const { return fTemporary; }
        bool IsValid() const { return fValid; }
        int32_t GetPageCount() const { return fPageCount; }

    private:
        void Probe();
        void DropTemporary();

        GPathName fPath;
        bool fTemporary = false;
        bool fValid = false;
        int32_t fPageCount = -1;
    };

    GOVAddPages(int32_t compareOperator, int32_t numberOfPages);
    // Shares the source file; the set of added pages starts empty.
    GOVAddPages(const GOVAddPages& other);
    ~GOVAddPages() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddPages(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void PrepareRun() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t AddDocument(GODocument* document, GOVAddedObjects& added) override;
    // Marks what lies on the pages this run added; no add hook runs.
    void BeginPage(GOPage* page) override;

    // "(compare operator, number of pages)".
    std::string DescribeArguments() const;

    void SetStopCondition(bool on, int32_t compareOperator, int32_t numberOfPages) {
        fHasStopCondition = on ? 1 : 0;
        fCompareOperator = compareOperator;
        fNumOfPages = numberOfPages;
    }
    void SetExactNumber(int32_t number) { fExactNumber = number; }
    // The places; ranges hold page numbers from 1.
    void SetPlaces(bool beforeLast, bool afterLast, bool before, const GRangeSet& beforeRange, bool after,
                   const GRangeSet& afterRange) {
        fBeforeLastPage = beforeLast;
        fAfterLastPage = afterLast;
        fBeforePages = before;
        fBeforePagesRange = beforeRange;
        fAfterPages = after;
        fAfterPagesRange = afterRange;
    }
    // An empty path drops the source file and inserts blank pages.
    void SetSourceFile(const GPathName& path, bool allPages, const GRangeSet& pageRange);
    const SourceFile* GetSourceFile() const { return fSource.Get(); }
    int32_t GetCompareOperator() const { return fCompareOperator; }
    int32_t GetNumOfPages() const { return fNumOfPages; }
    bool GetInsertFromDocument() const { return fInsertFromDocument == 1; }
    const GString& GetSourceFileName() const { return fSourceFileName; }
    GrRecordConfiguration* GetSingularConfiguration() const { return fSingular; }
    GrRecordConfiguration* GetPluralConfiguration() const { return fPlural; }

private:
    void ResetParameters();
    bool IsPlainForm() const;
    // The pages to add in all when the document has n pages and every place
    // gets `perPlace`; may exceed 32 bits.
    int64_t TotalPages(int32_t n, int64_t perPlace, int32_t places) const;
    void MarkAdded(GOPage* page);

    int32_t fNumOfPages = 1;
    int32_t fCompareOperator = kUntil;
    int32_t fHasStopCondition = 1;
    int32_t fExactNumber = 1;
    bool fBeforePages = false;
    GRangeSet fBeforePagesRange;
    bool fAfterPages = false;
    GRangeSet fAfterPagesRange;
    bool fBeforeLastPage = false;
    bool fAfterLastPage = true;
    int32_t fInsertFromDocument = 0;
    GString fSourceFileName;
    bool fSourceFileAllPages = true;
    GRangeSet fSourceFilePageRange;
    GSharedObject<SourceFile> fSource;

    std::vector<GSharedObject<GOPage>> fAddedPages;
    GrRecordConfiguration* fSingular = nullptr;
    GrRecordConfiguration* fPlural = nullptr;
};
