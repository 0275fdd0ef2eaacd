/*
 * Records edits to content objects as change flags on their PDF bindings, and page insertions and
 * removals for later replay on an engine document. A report first looks up the object's binding
 * and ends there when none exists. Otherwise it sets flags, tells the observer and, depending on
 * the kind of change, marks the content's source modified, follows the clip context or descends
 * into the children. RemovedPages works apart from this: its two lists cancel each other until
 * ApplyToEngineDocument carries out what is left.
 */
#include "ChangeReports.h"

#include <algorithm>
#include <utility>

#include "ContentClasses.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GODocument.h"
#include "GOPage.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// One observer serves the whole process. As a local static it is constructed on first use, so it
// can be set even during static initialisation.
ReportObserver& Observer() {
    static ReportObserver observer;
    return observer;
}

void Observe(const ContentObject& object, uint32_t flags) {
    if (Observer()) Observer()(object, flags);
}

// Null results from any missing link: object, content, document, table entry or the entry's
// binding. A non-null result therefore proves that the object and its content exist, which
// MarkContent relies on. The binding still belongs to the document's table.
PdfContentObject* BindingOf(ContentObject* object) {
    if (object == nullptr || object->GetContent() == nullptr) return nullptr;
    Document* document = object->GetContent()->GetDocument();
    if (document == nullptr) return nullptr;
    const auto& bindings = document->GetObjectBindings();
    const auto found = bindings.find(object->GetID());
    return found != bindings.end() && found->second ? found->second.get() : nullptr;
}

// Call only after BindingOf has succeeded, since the content is dereferenced unchecked. A content
// without a source is passed over.
void MarkContent(ContentObject& object) {
    if (const auto source = object.GetContent()->GetSource()) source->SetChanges(PdfContent::kModified);
}

// An engine clip path or clip text (or one of their subclasses).
bool IsEngineClip(const GOObject* object) {
    if (object == nullptr) return false;
    static const GOTypeSet clipPath(GOClipPath::kKind);
    static const GOTypeSet clipText(GOClipText::kKind);
    const GOTypeSet& kinds = object->GetTypeSet();
    return kinds.Intersects(clipPath) || kinds.Intersects(clipText);
}

bool IsClippingPath(ContentObject* object) {
    const auto* clippable = dynamic_cast<const Clippable*>(object);
    return clippable != nullptr && clippable->IsClippingPath();
}

// The end is taken once before the loop, so the visitor must not add or remove children of this
// object.
template <class Visit>
void ForEachChild(ContentObject& object, const Visit& visit) {
    for (ObjectIterator it = object.ChildrenBegin(), end = object.ChildrenEnd(); it != end; ++it) visit(*it);
}

// A change under a clip can affect everything that clip applies to, so marking starts at the
// parent of the outermost clipping ancestor. With group G holding clip A, A holding clip B and B
// holding the object, all of G is marked. Outside any clip, only an object that itself clips has
// an effect, from its own parent down.
void MarkClipContextOf(ContentObject* object) {
    ContentObject* parent = object->GetParent();
    if (ContentObject* outermost = OutermostClippingAncestor(parent)) {
        MarkClipContext(outermost->GetParent());
    } else if (IsClippingPath(object)) {
        MarkClipContext(parent);
    }
}

// Sets the flags, marks the content, and follows the clip context and the
// children as the report asks.
void Report(ContentObject* object, uint32_t flags, bool markContent, bool clipContext, bool recurse) {
    PdfContentObject* binding = BindingOf(object);
    if (binding == nullptr) return;
    binding->SetChanges(flags);
    Observe(*object, flags);
    if (markContent) MarkContent(*object);
    if (clipContext) MarkClipContextOf(object);
    // A child without a binding ends the descent on its branch, so bound objects below it are not
    // reached.
    if (recurse) ForEachChild(*object, [&](ContentObject* child) { Report(child, flags, markContent, clipContext, true); });
}

// A removal has to be reported while the object still has its content and parent: the binding is
// found through the one, the affected clip context through the other.
void ReportPlacement(ContentObject* object, bool removed) {
    PdfContentObject* binding = BindingOf(object);
    if (binding == nullptr) return;
    // Placing an object again takes back the removed flag, so a removal followed by an insertion
    // leaves only the placement change.
    if (removed)
        binding->SetChanges(kRemovedFlag);
    else
        binding->ClearChanges(kRemovedFlag);
    binding->SetChanges(kPlacementChanged);
    Observe(*object, removed ? kPlacementChanged | kRemovedFlag : kPlacementChanged);
    MarkContent(*object);
    ContentObject* outermost = OutermostClippingAncestor(object->GetParent());
    if (outermost != nullptr)
        MarkClipContext(outermost->GetParent());
    else if (IsClippingPath(object))
        MarkClipContext(object->GetParent());
    else if (!removed)
        MarkClipContext(object);
    ForEachChild(*object, [&](ContentObject* child) { ReportPlacement(child, removed); });
}

}  // namespace

void SetReportObserver(ReportObserver observer) { Observer() = std::move(observer); }

// Marks the object and its bound descendants; null is accepted and does nothing. The observer is
// not told and the content is not marked, so callers do that themselves where needed.
void MarkClipContext(ContentObject* object) {
    PdfContentObject* binding = BindingOf(object);
    if (binding == nullptr) return;
    binding->SetChanges(kClipContextChanged);
    ForEachChild(*object, [](ContentObject* child) { MarkClipContext(child); });
}

// The search includes the object passed in, so callers interested only in ancestors pass its
// parent. Null gives null.
ContentObject* OutermostClippingAncestor(ContentObject* object) {
    // Iterative: the outermost one wins, so keep the last found going up.
    ContentObject* found = nullptr;
    for (ContentObject* at = object; at != nullptr; at = at->GetParent())
        if (IsClippingPath(at)) found = at;
    return found;
}

void ReportGeometryChanged(ContentObject* object) { Report(object, kGeometryChanged, true, true, false); }
// Descends because a transformation also moves everything inside the object.
void ReportTransformChanged(ContentObject* object) { Report(object, kTransformChanged, true, true, true); }
void ReportStrokeParametersChanged(ContentObject* object) {
    Report(object, kStrokeParametersChanged, true, false, false);
}
void ReportFillPaintChanged(ContentObject* object) { Report(object, kFillChanged, true, false, false); }
// Shares its flag with the fill paint but also follows the clip context, since the fill rule
// decides which area a clipping path encloses.
void ReportFillRuleChanged(ContentObject* object) { Report(object, kFillChanged, true, true, false); }
void ReportStrokePaintChanged(ContentObject* object) { Report(object, kStrokePaintChanged, true, false, false); }
void ReportBlendingChanged(ContentObject* object) { Report(object, kBlendingChanged, true, false, false); }
void ReportObjectStateChanged(ContentObject* object) { Report(object, kObjectStateChanged, true, false, false); }
// The one report through Report that leaves the content's source unmarked.
void ReportLayerChanged(ContentObject* object) { Report(object, kLayerChanged, false, false, false); }
void ReportPlaced(ContentObject* object) { ReportPlacement(object, false); }
void ReportRemoved(ContentObject* object) { ReportPlacement(object, true); }

void ReportTextChanged(ContentObject* object) {
    PdfContentObject* binding = BindingOf(object);
    if (binding == nullptr) return;
    // The implication is entered in both directions between 1 and 2. No flag is set here, so the
    // observer receives 0.
    binding->AddChangeImplication(2, 1);
    binding->AddChangeImplication(1, 2);
    Observe(*object, 0);
}

// Call this after the clip flag has changed, because the test below reads the new state. An object
// that has just become a clipping path keeps its engine links and sets no flags, yet its parent's
// subtree is marked in either case.
void ReportClipFlagChanged(ContentObject* object) {
    PdfContentObject* binding = BindingOf(object);
    if (binding == nullptr) return;
    MarkContent(*object);
    // A former clipping path can no longer be written through the engine
    // clip it was read from: each link to an engine clip is dropped, and
    // everything about the object is regenerated.
    uint32_t set = 0;
    if (!IsClippingPath(object)) {
        if (IsEngineClip(binding->GetEngineObject())) {
            binding->SetEngineObject(nullptr);
            set = kAllChangeFlags;
        }
        if (IsEngineClip(binding->GetAuxiliaryObject())) {
            binding->SetAuxiliaryObject(nullptr);
            set = kAllChangeFlags;
        }
    }
    binding->SetChanges(set);
    Observe(*object, set);
    MarkClipContext(object->GetParent());
}

namespace {

// A page recorded on one side cancels its record on the other.
void RecordPage(Page& page, std::vector<GSharedObject<GOPage>>& cancels, std::vector<GSharedObject<GOPage>>& records) {
    GSharedObject<GOPage> engine;
    {
        GOPage* counted = page.GetPdfPage()->GetPage();
        if (counted == nullptr) return;
        // The shared pointer takes its own reference before the counted one from GetPage is
        // released; the other order could destroy the page in between.
        engine = counted;
        counted->Release();
    }
    // Removing a page and inserting it again leaves both lists empty, so the engine document is
    // not touched for it. Only one matching record is cancelled per call.
    const auto found = std::find(cancels.begin(), cancels.end(), engine);
    if (found != cancels.end())
        cancels.erase(found);
    else
        records.push_back(engine);
}

}  // namespace

void RemovedPages::PageRemoved(Page& page) { RecordPage(page, fInserted, fRemoved); }

void RemovedPages::PageInserted(Page& page) { RecordPage(page, fRemoved, fInserted); }

void RemovedPages::ApplyToEngineDocument(GODocument& document) {
    for (const auto& page : fRemoved) {
        // The index is looked up afresh for each page because every deletion shifts the pages
        // behind it. A negative index means the document does not hold the page, and it is
        // skipped.
        const int32_t index = document.IndexOfPageDictionary(page->GetDict());
        if (index >= 0) document.DeletePage(index);
    }
    fRemoved.clear();
    // Insertions follow the deletions and go to the end in recorded order: with five pages, one
    // removed and two inserted, the new ones land at indexes 4 and 5. Both lists end up empty, so
    // a second call does nothing.
    for (const auto& page : fInserted) document.InsertPage(document.GetPageCount(), page);
    fInserted.clear();
}

}  // namespace KvelDoc
