/*
 * Carries out structural changes to an editable document: deciding which objects a deep clone
 * reuses, ordering inks across contents, and moving pages or the whole page state in and out.
 * Extracted pages and swapped state live in holder objects that own them, so handing the same
 * holder back reverses the step. Ink ordering forms a loop: a content's change notice reaches the
 * separation listener, which merges its colors into the document's order, and setting that order
 * visits the contents and posts notices again. A flag in the document breaks that loop.
 */
#include "DocumentStrategies.h"

#include "ChangeReports.h"
#include "ChangesNotifier.h"
#include "CopyContext.h"
#include "Document.h"
#include "DuplicateRemover.h"
#include "PdfBindings.h"

namespace KvelDoc {

GADeepCloneStrategyMerge::GADeepCloneStrategyMerge(const GADoc& destination, bool reuse)
    : fDestination(destination), fReuse(reuse) {}

int32_t GADeepCloneStrategyMerge::Decide(const GName&, const GAObject& value) { return DecideElement(value); }

// Leaves its result in fReused for GetElementReplacement, which ignores its own argument, so a
// replacement must be fetched right after the kGAReplaceChild decision for the same value.
int32_t GADeepCloneStrategyMerge::DecideElement(const GAObject& value) {
    if (!value.IsValid() || !value.IsIndirect()) return kGACloneChild;
    GAObject copy;
    if (FindClone(value, copy)) return kGACloneChild;
    fReused.Reset();
    if (!fReuse) return kGACloneChild;
    GAObject existing;
    fDestination.GetObject(existing, static_cast<int32_t>(value.GetObjectNumber()));
    // The number alone does not identify an object. Source object 12 of generation 0 is replaced
    // by the destination's object 12 only if that is also generation 0; at generation 1 it is
    // cloned.
    if (!existing.IsValid() || existing.GetType() == kGANull || !existing.IsIndirect() ||
        existing.GetGeneration() != value.GetGeneration())
        return kGACloneChild;
    fReused = existing;
    return kGAReplaceChild;
}

GAObject GADeepCloneStrategyMerge::GetReplacement(const GName&, const GAObject& value) {
    return GetElementReplacement(value);
}

GAObject GADeepCloneStrategyMerge::GetElementReplacement(const GAObject&) { return fReused; }

bool ReleaseBackpointerVisitor::VisitPage(Page& page) { return page.GetPdfPage()->IsRead(); }

bool ReleaseBackpointerVisitor::VisitPageContent(PageContent& content) { return VisitContent(content); }

OrderColorSpaceVisitor::OrderColorSpaceVisitor(const SeparationInfo& order) : fOrder(order) {
    ChangesNotifier::Instance().BeginChanges();
}

OrderColorSpaceVisitor::~OrderColorSpaceVisitor() {
    // An exception that left a destructor would end the program.
    try {
        ChangesNotifier::Instance().EndChanges();
    } catch (...) {
        // A listener failing while the visitor goes is not the visit's.
    }
}

// Skips only pages that are bound but not yet read; an unbound page is visited.
bool OrderColorSpaceVisitor::VisitPage(Page& page) {
    return !page.GetPdfPage()->IsBound() || page.GetPdfPage()->IsRead();
}

bool OrderColorSpaceVisitor::VisitContent(Content& content) {
    if (!content.IsParsed()) return false;
    fOrder.SortColorList(content.GetColorList());
    ContentChanges changes(&content);
    // 0x2002 includes the bit 0x2000 that SeparationListener tests, so this notice passes its
    // filter.
    changes.Add(KvelObj::Rectangle(), WhatFlags(0x2002u));
    ChangesNotifier::Instance().PostContentChanges(changes);
    return true;
}

ExtractedPage::~ExtractedPage() { delete fPage; }

Page* ExtractedPage::Release() {
    Page* page = fPage;
    fPage = nullptr;
    return page;
}

SwapDocument::SwapDocument(Document& document)
    : fDuplicateRemover(new DuplicateRemover(&document)), fRemovedPages(new RemovedPages) {}

SwapDocument::~SwapDocument() {
    for (Page* page : fPages) delete page;
    fRemovedPages.reset();
    fDuplicateRemover.reset();
}

// Exchanges state both ways, so a second call with the same document puts the first state back.
void SwapDocument::Swap(Document& document) {
    // Must come before the exchange, after which document.fPages holds the other set.
    for (Page* page : document.fPages) page->UpdateCachedIndex();
    fPages.swap(document.fPages);
    fPageLabels.swap(document.fPageLabels);
    std::swap(fSeparationInfo, document.fSeparationInfo);
    fDuplicateRemover.swap(document.fDuplicateRemover);
    fRemovedPages.swap(document.fRemovedPages);
    if (!document.fResourceRegistry) document.fResourceRegistry.reset(new DocumentResourceRegistry);
    document.fResourceRegistry->Swap(fResources);
}

void Document::SetSeparationInfo(const SeparationInfo& info) {
    // The contents' change notices come back here while the order is
    // applied; case variants of one ink would never settle.
    if (fOrderingSeparations || info == fSeparationInfo) return;
    fSeparationInfo = info;
    fOrderingSeparations = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{fOrderingSeparations};
    // Declared after the guard and so destroyed before it: EndChanges runs while
    // fOrderingSeparations is still set, and notices delivered then are turned away too.
    OrderColorSpaceVisitor visitor(fSeparationInfo);
    Accept(visitor);
}

void Document::SeparationListener::ContentChanged(Content* content, const ContentChanges& changes) {
    if (content == nullptr || !changes.GetWhat().Intersects(WhatFlags(0x2000u))) return;
    const SeparationInfo current = fDocument.GetSeparationInfo();
    fDocument.SetSeparationInfo(SeparationInfo::Merge(current, SeparationInfo(content->GetColorList())));
}

std::shared_ptr<ExtractedPage> Document::ExtractPage(PageList::const_iterator position) {
    // Read before the erase, which invalidates the iterator; position must not be the end.
    Page* page = *position;
    fPages.erase(fPages.begin() + (position - fPages.begin()));
    fRemovedPages->PageRemoved(*page);
    return std::make_shared<ExtractedPage>(page);
}

// A page of this document goes back as the same object and leaves its holder empty. Otherwise a
// new page is inserted: a copy if the holder has a page, which it then keeps, or one with an empty
// box if it has none.
Document::PageList::const_iterator Document::InsertPage(const std::shared_ptr<ExtractedPage>& page,
                                                        PageList::const_iterator position) {
    const auto offset = position - fPages.begin();
    Page* held = page->GetPage();
    if (held != nullptr && held->GetDocument() == this) {
        fRemovedPages->PageInserted(*held);
        page->Release();
        return fPages.insert(fPages.begin() + offset, held);
    }
    const KvelObj::Rectangle* box = held != nullptr ? held->GetBox(kMediaBox) : nullptr;
    std::unique_ptr<Page> made(new Page(this, box != nullptr ? *box : KvelObj::Rectangle()));
    if (held != nullptr) {
        CopyContext context(this, 1);
        Page::CopyPage(*held, *made, context);
    }
    const auto at = fPages.insert(fPages.begin() + offset, made.get());
    // Given up only once the list has the pointer, so a throwing insert still frees the page.
    made.release();
    return at;
}

// Without a holder, the present state moves into a new one and the document is loaded again from
// the PDF; passing the returned holder in later exchanges the two states.
std::shared_ptr<SwapDocument> Document::SwapContent(const std::shared_ptr<SwapDocument>& holder) {
    if (holder) {
        holder->Swap(*this);
        return holder;
    }
    auto made = std::make_shared<SwapDocument>(*this);
    made->Swap(*this);
    fLoaded = false;
    LoadFromPdf();
    return made;
}

}  // namespace KvelDoc
