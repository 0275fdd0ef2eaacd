#pragma once
// How an editable document writes, copies and exchanges its state: the copy
// strategy of an incremental save that reuses the objects the target file
// already has, the visitors that make a file's objects present, cut the
// bindings' links back before a save that keeps the engine document, and
// put contents' colour lists into the document's separation order; and the
// holders of a page taken out of a document and of a whole editable state
// swapped out.
#include <memory>
#include <vector>

#include "DocumentResourceRegistry.h"
#include "GADeepCloneStrategy.h"
#include "GADoc.h"
#include "GAVisitor.h"
#include "PageLabels.h"
#include "SeparationInfo.h"
#include "Visitor.h"

namespace KvelDoc {

class Document;
class DuplicateRemover;
class Page;
class RemovedPages;

// Stops a deep copy at every indirect object the destination already holds
// under the same number and generation, and points there instead. Reuse is
// sound only while the source has not changed since it was read from the
// file the destination copies: with `reuse` false every object is copied.
class GADeepCloneStrategyMerge : public GADeepCloneStrategy {
public:
    GADeepCloneStrategyMerge(const GADoc& destination, bool reuse);
    int32_t Decide(const GName& key, const GAObject& value) override;
    int32_t DecideElement(const GAObject& value) override;
    GAObject GetReplacement(const GName& key, const GAObject& value) override;
    GAObject GetElementReplacement(const GAObject& value) override;

private:
    GAObject fReused;
    GADoc fDestination;
    bool fReuse;
};

// Walked with the deep processing strategy, it makes every object of a
// file present.
class GetOriginalImplementations : public GAVisitor {};

// The bindings hold no links back to editable objects that a save keeping
// the engine document would have to cut: the walk only stays out of pages
// that were never read.
class ReleaseBackpointerVisitor : public VisitorBase {
public:
    bool VisitPage(Page& page) override;
    bool VisitPageContent(PageContent& content) override;
};

// Sorts the colour list of every content already read into the order; the
// contents' changes are delivered when the visitor goes.
class OrderColorSpaceVisitor : public VisitorBase {
public:
    explicit OrderColorSpaceVisitor(const SeparationInfo& order);
    ~OrderColorSpaceVisitor() override;
    OrderColorSpaceVisitor(const OrderColorSpaceVisitor&) = delete;
    OrderColorSpaceVisitor& operator=(const OrderColorSpaceVisitor&) = delete;
    bool VisitPage(Page& page) override;
    bool VisitContent(Content& content) override;

private:
    const SeparationInfo& fOrder;
};

// A page taken out of a document; the page goes with the last holder unless
// it was taken back.
class ExtractedPage {
public:
    explicit ExtractedPage(Page* page) : fPage(page) {}
    ~ExtractedPage();
    ExtractedPage(const ExtractedPage&) = delete;
    ExtractedPage& operator=(const ExtractedPage&) = delete;
    Page* GetPage() const { return fPage; }
    Page* Release();

private:
    Page* fPage;
};

// One editable state of a document, swapped out and back.
class SwapDocument {
public:
    explicit SwapDocument(Document& document);
    ~SwapDocument();
    SwapDocument(const SwapDocument&) = delete;
    SwapDocument& operator=(const SwapDocument&) = delete;
    void Swap(Document& document);
    const std::vector<Page*>& GetPages() const { return fPages; }

private:
    std::vector<Page*> fPages;
    std::unique_ptr<DuplicateRemover> fDuplicateRemover;
    std::unique_ptr<RemovedPages> fRemovedPages;
    std::unique_ptr<PageLabelList> fPageLabels;
    SeparationInfo fSeparationInfo;
    DocumentResourceRegistry fResources;
};

}  // namespace KvelDoc
