#pragma once
// Saving an editable document: the errors the writing of editable content
// raises, and the writer of the editable state into the engine document
// (pages whose content was never read, or was read and left unchanged,
// stay as the engine has them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Error.h"
#include "FileSpec.h"
#include "PageGeometry.h"
#include "Uni16String.h"
#include "Visitor.h"
#include "WriteOptions.h"

class GOContextScope;
class GODocument;
class GOPage;

namespace KvelSys {
class StatusReporting;
}

namespace KvelDoc {

class Document;
class PdfPatternCache;

// Errors of writing editable content, and of the save itself (kind 4).
class SaveException : public KvelSys::Core::Error {
public:
    enum : int32_t {
        kImageInStroke = 0,
        kOpiRemoved = 1,
        kUnsupportedShading = 2,
        kImageWithStencilMask = 3,
        kUnknown = 4
    };
    explicit SaveException(int32_t kind);
    SaveException(const SaveException& other) = default;
    ~SaveException() override;

    KvelSys::Core::uni16string GetDescription() const override;
    KvelSys::Core::uni16string GetMessageText() const override { return GetDescription(); }
    KvelSys::Core::Error* Clone() const override { return new SaveException(*this); }
    int32_t GetKind() const { return fKind; }
    // The key of the kind's text in the table "KvelDoc".
    static const char* KeyOfKind(int32_t kind);

private:
    int32_t fKind;
};

// A step this build cannot take yet: the save stops before it writes
// anything.
class NotAvailableInBuildError : public KvelSys::Core::Error {
public:
    explicit NotAvailableInBuildError(const std::string& what);
    NotAvailableInBuildError(const NotAvailableInBuildError& other) = default;
    ~NotAvailableInBuildError() override;
    const char* what() const noexcept override { return fText.c_str(); }
    KvelSys::Core::uni16string GetDescription() const override;
    KvelSys::Core::uni16string GetMessageText() const override { return GetDescription(); }
    KvelSys::Core::Error* Clone() const override { return new NotAvailableInBuildError(*this); }

private:
    std::string fText;
};

// Writes the edited document into its engine document before the engine
// writes the file: the version, the information entries, new pages, page
// boxes and user unit, die nicks, and every page content that was read
// through the content writer (unchanged objects keep their elements).
// Pages that were never read stay as the engine has them.
class PdfDocumentCreator : public VisitorBase {
public:
    PdfDocumentCreator();
    ~PdfDocumentCreator() override;
    PdfDocumentCreator(const PdfDocumentCreator&) = delete;
    PdfDocumentCreator& operator=(const PdfDocumentCreator&) = delete;

    bool VisitDocument(Document& document) override;
    bool VisitPage(Page& page) override;
    bool VisitPageContent(PageContent& content) override;
    void LeavePage(Page& page) override;
    void LeaveDocument(Document& document) override;

    // The user unit a page needs so that its boxes stay inside the 14,400
    // user units PDF allows: the unit it has while they fit, else the
    // larger of their right and top edges (in points) over 13,680.
    static double NeededUserUnit(Page& page, double current);

    // The progress fractions of the pages, one per page and the end: the
    // pages that need writing share the range evenly, or every page when
    // none does.
    static std::vector<float> PageProgress(Document& document);

private:
    // The page's notes as text annotations with their pop-ups; `unit` is
    // the page's user unit.
    void WriteNotes(Page& page, GOPage& engine, double unit);

    GODocument* fEngine = nullptr;
    std::unique_ptr<GOContextScope> fScope;
    std::unique_ptr<PdfPatternCache> fPatterns;
    bool fUserUnitChanged = false;
    KvelSys::StatusReporting* fStatus = nullptr;
    size_t fStatusDepth = 0;
    std::vector<float> fProgress;
    size_t fPageNumber = 0;
};

// The backup's path of a file: beside it, its name without extension, the
// localised backup postfix, then the extension.
std::string BackupPathOf(const std::string& path);

}  // namespace KvelDoc
