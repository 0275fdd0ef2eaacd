#pragma once
// A page of an editable document and its editable content. A page read from
// a file starts empty and fills itself from its engine page the first time
// anything asks for it; a page made by the editor is complete at once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BasicProperties.h"
#include "ContentClasses.h"
#include "Geometry.h"
#include "PageGeometry.h"
#include "PdfBindings.h"

#include "GDate.h"

namespace KvelDoc {

class Page;

// A page note: a text annotation with its pop-up window.
struct Annotation {
    KvelObj::Rectangle fRectangle;
    GDate fModified;
    KvelSys::Core::uni16string fContents;
    KvelSys::Core::uni16string fAuthor;
    KvelObj::Rectangle fPopupRectangle;
    float fColor[3] = {1, 1, 0};
    bool fOpen = false;
    // A view state (only the title bar shows); never written back.
    bool fMinimized = false;
    std::shared_ptr<PdfAnnotation> fPdfAnnotation = std::make_shared<PdfAnnotation>();
    std::shared_ptr<PdfAnnotation> fPdfPopup = std::make_shared<PdfAnnotation>();
};

class PageContent : public Content {
public:
    // Bound to the engine content of the page's engine page, if any; the
    // objects themselves are read on first use.
    explicit PageContent(Page& page);
    // A content of no page, bound to nothing.
    PageContent() : fPage(nullptr), fPdfContent(std::make_shared<PdfPageContent>()) {}
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    // Pages are copied object by object, never as a whole content.
    Content* Clone(CopyContext& context) override { return nullptr; }
    std::shared_ptr<PdfContent> GetSource() override { return fPdfContent; }
    const std::shared_ptr<PdfPageContent>& GetPdfPageContent() const { return fPdfContent; }
    Page* GetPage() const { return fPage; }

private:
    Page* fPage;
    std::shared_ptr<PdfPageContent> fPdfContent;
};

std::shared_ptr<PageContent> MakePageContent(Page& page);

class Page : public Visitable {
public:
    using Properties = KvelProp::BasicProperties<std::string>;
    using DieNicks = std::vector<KvelObj::Point>;
    // The change bit of the page's twin: its attributes must be written.
    enum : uint32_t { kAttributesChanged = 0x1 };
    // The document change delivered when the current box changes.
    enum : uint32_t { kCurrentBoxChanged = 64 };

    // Made by the editor: unbound, with its media box and an empty content.
    Page(Document* document, const KvelObj::Rectangle& mediaBox);
    // To be bound to an engine page by the document, and read on first use.
    explicit Page(Document* document = nullptr);
    ~Page() override;

    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    // Loads the page, then visits its content (nothing without one).
    void AcceptChildren(VisitorBase& visitor) override;

    // Reads the page from its engine page once; engine errors go to the
    // document's error list.
    void EnsureLoaded();
    Document* GetDocument() const { return fDocument; }
    const std::shared_ptr<PdfPage>& GetPdfPage() const { return fPdfPage; }
    // Null only when the page could not be read that far.
    std::shared_ptr<PageContent> GetContent();

    // The box of the kind, else of its fallback; null when loading failed
    // before the media box was read.
    const KvelObj::Rectangle* GetBox(int32_t kind);
    bool HasBox(int32_t kind);
    void SetBox(int32_t kind, const KvelObj::Rectangle& box);
    // The media box stays.
    void RemoveBox(int32_t kind);
    int32_t GetRotation();
    void SetRotation(int32_t rotation) { fRotation = rotation; }
    void SetCurrentBox(int32_t kind);
    int32_t GetCurrentBox() const { return fCurrentBox; }

    // The position in the document's page list; the page count when absent.
    int32_t GetPageIndex();
    void UpdateCachedIndex() { fCachedIndex = GetPageIndex(); }
    // This page if listed, else the page now at its last known index.
    Page* Resolve();
    static bool HasSameContent(Page& a, Page& b);
    static void CopyBoxesTo(Page& source, Page& target);
    // Boxes, clones of the objects, then the rotation.
    static void CopyPage(Page& source, Page& target, CopyContext& context);

    using Notes = std::vector<Annotation>;
    Notes::const_iterator NotesBegin();
    Notes::const_iterator NotesEnd();
    // Copies with new, unbound twins.
    void AppendNotesTo(Page& other);

    Properties& GetProperties() { return fProperties; }
    // The "DieNicks" property; empty without one.
    DieNicks GetDieNicks();

private:
    void ReadFromEngine(GOPage& enginePage);
    void ReadNotes(GOPage& enginePage, double unit);
    void ReportAttributesChanged();
    void DropBox(int32_t kind);
    void MoveCurrentBoxOff(int32_t kind);

    Document* fDocument;
    std::shared_ptr<PdfPage> fPdfPage;
    std::shared_ptr<PageContent> fContent;
    std::array<std::unique_ptr<KvelObj::Rectangle>, kPageBoxKindCount> fBoxes;
    int32_t fRotation = 0;
    Notes fNotes;
    Properties fProperties;
    int32_t fCurrentBox = kMediaBox;
    int32_t fCachedIndex = -1;
};

}  // namespace KvelDoc
