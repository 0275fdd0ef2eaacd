/*
 * Builds the font lists for a document or a single page by walking engine objects with a visitor
 * that appends an entry for each font resource it meets. The walk runs on the first request for
 * the fonts, after the installed commit function has had its turn, and the result is kept. Two
 * watches on the document, and for a page a weak pointer to its content, tell when the source has
 * ended; from then on the list is emptied and no walk starts.
 */
#include "FontPickerTools.h"

#include "Document.h"
#include "GAException.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOClipText.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "Page.h"

namespace KvelDoc {

// Appends a new entry for every font resource the walk meets; a document
// is walked page by page.
class CollectFontsVisitor : public GOVDefault {
public:
    explicit CollectFontsVisitor(GTable<GotFont*>& fonts) : fFonts(fonts) {
        GOTypeSet kinds(GOFontResource::kKind);
        kinds |= GOTypeSet(GOClipText::kKind);
        kinds |= GOTypeSet(GOTypeSet::kAnyContent);
        fStrategy.AddTypes(kinds);
    }

    void VisitFontResource(GOFontResource* resource) override {
        // The unique_ptr holds the entry until Append has returned: if growing the table throws,
        // the entry is freed, and after release the table's owner must delete it.
        std::unique_ptr<GotFont> font(new GotFont(resource));
        fFonts.Append(font.get());
        font.release();
    }

    void VisitDocument(GODocument* document) override {
        const int32_t count = document->GetPageCount();
        for (int32_t index = 0; index < count; ++index) {
            // A page that cannot be read costs its fonts, not the list.
            try {
                GSharedObject<GOPage> page = document->GetPage(index);
                if (!page) continue;
                GOContextScope scope(page.Get());
                if (GOContent* content = page->GetContent()) content->Accept(*this);
            } catch (const GException&) {
            }
        }
    }

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    GTable<GotFont*>& fFonts;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

namespace {

// A function static exists by the first call, so the commit can be set even while other statics
// are still being initialized.
FontListingCommit& ListingCommit() {
    static FontListingCommit commit;
    return commit;
}

constexpr uint32_t kDocumentClosing = 0x20;

}  // namespace

void SetFontListingCommit(FontListingCommit commit) { ListingCommit() = std::move(commit); }

GotFontPickerToolHolder FontPickerToolFactory::MakeDocumentTool() {
    // The editor has no document windows: no front one to list.
    return GotFontPickerToolHolder();
}

GotFontPickerToolHolder FontPickerToolFactory::MakePageTool() {
    auto* content = dynamic_cast<PageContent*>(ChangesNotifier::Instance().GetCurrentContent());
    if (content == nullptr) return GotFontPickerToolHolder();
    try {
        return GotFontPickerToolHolder(new PageFontPickerTool(*content), true);
    } catch (const std::bad_alloc&) {
        return GotFontPickerToolHolder();
    }
}

ListedFontsTool::ListedFontsTool(Document* document) : fDocument(document) {
    if (fDocument == nullptr) {
        fClosed = true;
        return;
    }
    fDocument->AddListener(&fLifeWatch);
    // The filter captures the plain address and compares it, without reaching through the tool or
    // the document.
    const Document* watched = fDocument;
    ChangesNotifier::Instance().RegisterDocumentListener(
        &fClosingWatch, kDocumentClosing, [watched](Document* document) { return document == watched; }, 2);
}

ListedFontsTool::~ListedFontsTool() {
    ChangesNotifier::Instance().UnregisterDocumentListener(&fClosingWatch, kDocumentClosing);
    DeleteFonts();
}

void ListedFontsTool::DeleteFonts() {
    // The table holds raw pointers, so the entries are deleted before RemoveAll forgets them.
    for (int32_t index = fFonts.Count() - 1; index >= 0; --index) delete fFonts[index];
    fFonts.RemoveAll();
}

// Three independent signs: the closing was delivered, the document dropped its listener
// registration, or the subclass's own source is gone.
bool ListedFontsTool::IsSourceGone() const { return fClosed || !fLifeWatch.IsListening() || !IsSourceAlive(); }

void ListedFontsTool::ClosingWatch::DocumentChanged(Document*, const DocumentChanges&) {
    fTool.fClosed = true;
    fTool.DeleteFonts();
}

const GTable<GotFont*>& ListedFontsTool::GetFonts() {
    if (IsSourceGone()) {
        // Makes the end final: later calls find fClosed set, whatever the other signs say.
        fClosed = true;
        DeleteFonts();
        return fFonts;
    }
    if (fCollected) return fFonts;
    // The commit must precede the walk, which reads engine objects and would otherwise miss edits
    // not yet written into them.
    if (const FontListingCommit& commit = ListingCommit()) commit(*fDocument);
    CollectFontsVisitor visitor(fFonts);
    Collect(visitor);
    fCollected = true;
    return fFonts;
}

void ListedFontsTool::SelectFont(const GotFont& font) {
    if (fClient != nullptr) fClient->FontSelected(this, &font);
}

DocumentFontPickerTool::DocumentFontPickerTool(Document& document) : ListedFontsTool(&document) {}

void DocumentFontPickerTool::Collect(CollectFontsVisitor& visitor) {
    if (GODocument* engine = GetDocument()->GetEngineDocument()) engine->Accept(visitor);
}

namespace {

// The page's own shared content when it is this one; none for a content of
// no page.
std::shared_ptr<PageContent> SharedPageContent(PageContent& content) {
    // A content that is not its page's own gives null. The tool's weak pointer is then expired
    // from the start, IsSourceAlive is false and GetFonts returns an empty list.
    std::shared_ptr<PageContent> shared = content.GetPage() ? content.GetPage()->GetContent() : nullptr;
    return shared.get() == &content ? shared : nullptr;
}

}  // namespace

PageFontPickerTool::PageFontPickerTool(PageContent& content)
    : ListedFontsTool(content.GetDocument()), fContent(SharedPageContent(content)) {}

void PageFontPickerTool::Collect(CollectFontsVisitor& visitor) {
    // The locked pointer keeps the content alive until the walk has ended.
    const std::shared_ptr<PageContent> content = fContent.lock();
    if (!content) return;
    GOContent* engineContent = content->GetPdfPageContent()->GetEngineContent();
    GODocument* engine = GetDocument()->GetEngineDocument();
    if (engineContent == nullptr || engine == nullptr) return;
    GOContextScope scope(engine);
    engineContent->Accept(visitor);
}

}  // namespace KvelDoc
