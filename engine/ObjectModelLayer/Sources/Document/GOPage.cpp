#include "GOPage.h"

#include <cmath>
#include <exception>
#include <memory>

#include "GAArray.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GAName.h"
#include "GAPageAnnotMessage.h"
#include "GAValueUtilities.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOPageIndexMapBase.h"
#include "GSharedObject.h"
#include "GSignal.h"
#include "GAObjectImp.h"
#include "GDict.h"
#include "GName.h"
#include "GANumber.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOContentEntryGuard.h"
#include "GOColorSpaceResource.h"
#include "GOPageContent.h"
#include "GOPageImp.h"
#include "GOPageSignature.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOVPageSignatureGenerator.h"
#include "GOVisitor.h"
#include "GProgressStep.h"

namespace {

const char* const kGOPageViewModeKey = "ZQRN:ViewModeSupport";
// Page trees are shallow: ancestors beyond this many steps up lend no
// resources, so a hostile chain cannot make one manager per node without end.
constexpr int32_t kGOPageResourceChainLimit = 256;

// Walks from a page dictionary up its "Parent" chain. A chain that comes
// back to a node it has passed ends there, as a chain whose "Parent" is not
// a dictionary does.
class GOPageParentWalk {
public:
    explicit GOPageParentWalk(const GADict& page) : fNode(page) { fSeen.Set(fNode.GetObjectImp(), true); }

    const GADict& Node() const { return fNode; }
    // Moves to the parent; false at the top of the chain or on a cycle.
    bool Up() {
        GAObject parent;
        fNode.Get(parent, GName("Parent"));
        if (parent.GetType() != kGADict) return false;
        if (fSeen.Contains(parent.GetObjectImp())) return false;
        fNode = GADict(parent);
        fSeen.Set(fNode.GetObjectImp(), true);
        return true;
    }

private:
    GADict fNode;
    GDict<GAObjectImp*, bool> fSeen;
};

}  // namespace

const GOTypeSet& GOPage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet(), &GOContainer::ClassTypeSet()});
    return set;
}

GOPage::GOPage() : fIndex(-1), fDocument(nullptr), fImp(nullptr) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
}

GOPage::GOPage(GODocument* document, const GRectBase<double>& mediaBox)
    : fIndex(-1), fDocument(document), fImp(nullptr) {
    const GADoc& doc = document->GetGADoc();
    fDict = GADict(doc, kGAIndirect);
    fDict.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
    fDict.Put(GName("Resources"), GADict(doc, kGADirect));
    const GAArray box(doc, kGADirect);
    for (double value : {mediaBox.left, mediaBox.bottom, mediaBox.right, mediaBox.top})
        box.Append(GANumber(doc, value, kGADirect));
    fDict.Put(GName("MediaBox"), box);
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
    LoadDefaults();
}

GOPage::GOPage(const GOPage& source, GOCloneStrategy& strategy)
    : GOObject(source), GRefCount(), GOContainer(source, strategy), fIndex(-1), fDict(source.fDict),
      fDocument(source.fDocument), fImp(nullptr) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
}

GOObject* GOPage::Clone(GOCloneStrategy& strategy) const { return new GOPage(*this, strategy); }

void GOPage::NotifyChanged() {
    GSharedObject<GOPage> self(this);
    GSignal<GSharedObject<GOPage>>::Get(kPageChangedSignal)->Send(self);
}

void GOPage::ComputeSignature(GOPageSignature& out) {
    GOContextScope documentScope(fDocument);
    GOContextScope pageScope(this);
    GOVPageSignatureGenerator generator(out);
    GProgressStep step(0);
    Accept(generator);
}

int32_t GOPage::GetIndex() const {
    GOPageIndexMapBase* map = fDocument ? fDocument->GetPageIndexMap() : nullptr;
    if (!map || fIndex < 0) return fIndex;
    return map->ToDocumentIndex(fIndex);
}

GOPage::GOPage(GODocument* document, const GADict& dict, int32_t index)
    : fIndex(index), fDict(dict), fDocument(document), fImp(nullptr) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakePageImp(this).Release();
    LoadDefaults();
}

GOPage::~GOPage() {
    ReleaseCaches();
    delete fImp;
}

void GOPage::LoadDefaults() {
    try {
        LoadDefaultColorSpaces();
    } catch (...) {
        // The destructor does not run for a page whose constructor fails.
        ReleaseCaches();
        delete fImp;
        fImp = nullptr;
        throw;
    }
}

void GOPage::ReleaseCaches() { ForgetContent(); }

void GOPage::ForgetContent() {
    delete fContent;
    fContent = nullptr;
    fGroupColorSpace = nullptr;
    delete fResourceManager;
    fResourceManager = nullptr;
    if (fAnnotations) {
        for (int32_t i = fAnnotations->Count() - 1; i >= 0; --i) {
            GOAnnotation* annotation = (*fAnnotations)[i];
            fAnnotations->RemoveAt(i);
            delete annotation;
        }
        delete fAnnotations;
        fAnnotations = nullptr;
    }
    fAnnotationFailures.clear();
}

GADict GOPage::GetViewModeSupport(bool create) {
    if (!fDict.IsValid()) return GADict();
    GAObject modes;
    fDict.Get(modes, GName(kGOPageViewModeKey));
    if (modes.GetType() == kGADict) return GADict(modes);
    if (!create) return GADict();
    const GADict made(fDict.GetDoc(), kGAIndirect);
    fDict.Put(GName(kGOPageViewModeKey), made);
    return made;
}

GOResourceManager* GOPage::GetResourceManager() {
    if (fResourceManager || !fDict.IsValid()) return fResourceManager;
    const GADoc doc = fDict.GetDoc();
    GOResourceManager* manager = nullptr;
    // Alternate content brings its own resources: the page's are not its.
    const GADict modes = GetViewModeSupport(false);
    if (modes.IsValid() && modes.Has(GName("UsingAltContents"))) {
        GAObject resources;
        modes.Get(resources, GName("Resources"));
        manager = resources.GetType() == kGADict ? new GOResourceManager(GADict(resources))
                                                 : new GOResourceManager(doc);
    }
    if (!manager) {
        GAObject resources;
        fDict.Get(resources, GName("Resources"));
        manager = resources.GetType() == kGADict ? new GOResourceManager(GADict(resources))
                                                 : new GOResourceManager(doc);
    }
    try {
        // Each ancestor with resources becomes the fallback of the one below;
        // the walk stops where the Parent chain comes back on itself.
        GOResourceManager* last = manager;
        GOPageParentWalk walk(fDict);
        for (int32_t step = 0; step < kGOPageResourceChainLimit && walk.Up(); ++step) {
            GAObject resources;
            walk.Node().Get(resources, GName("Resources"));
            if (resources.GetType() != kGADict) continue;
            GOResourceManager* parent = new GOResourceManager(GADict(resources));
            last->SetParent(parent, true);
            last = parent;
        }
    } catch (...) {
        delete manager;
        throw;
    }
    fResourceManager = manager;
    return fResourceManager;
}

const GOTypeSet& GOPage::GetTypeSet() const { return ClassTypeSet(); }

void GOPage::Accept(GOVisitor& visitor) {
    // What a visit can reach below a page.
    static const GOTypeSet below = [] {
        GOTypeSet kinds(GOTypeSet::kAnyContent);
        kinds |= GOTypeSet(GOTypeSet::kAnyResource);
        kinds |= GOTypeSet(GOTypeSet::kAnyContentObject);
        return kinds;
    }();
    GOContextScope scope(this);
    // Everything the page's walk enters shares one budget.
    GOContentEntryGuard::WalkScope budget;
    {
        GProgressStep step(0.05);
        GuardedVisit(visitor, [&] { visitor.BeginPage(this); });
    }
    // A visitor without a strategy declines nothing.
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy || strategy->WantsObject(below)) {
        GProgressStep step(0.85);
        GuardedVisit(visitor, [&] {
            // A visitor that streams content gets it object by object
            // unless the tree is built already.
            if (strategy && strategy->StreamsContent() && !fContent)
                ProcessContentOnce(visitor);
            else if (GOContent* content = GetContent())
                content->Accept(visitor);
        });
        if (fContent) ReportMissingProperties(visitor, *fContent);
    }
    {
        GProgressStep step(0.05);
        // Entries that made no annotation are failures of this walk too;
        // the annotations after them are walked all the same.
        GuardedVisit(visitor, [&] { GetAnnotations(); });
        for (const std::exception_ptr& failure : fAnnotationFailures)
            GuardedVisit(visitor, [&] { std::rethrow_exception(failure); });
        // A live walk: annotations the visitor adds or removes are met or
        // passed over as the table's iterator rules say.
        GTable<GOAnnotation*>::Iterator it(GetAnnotations());
        while (it.Next()) (*it)->Accept(visitor);
    }
    {
        GProgressStep step(0.05);
        GuardedVisit(visitor, [&] { visitor.EndPage(this); });
    }
}

const char* GOPage::BoxKey(int32_t type) {
    switch (type) {
        case kCropBox:
            return "CropBox";
        case kArtBox:
            return "ArtBox";
        case kTrimBox:
            return "TrimBox";
        case kBleedBox:
            return "BleedBox";
        default:
            return "MediaBox";
    }
}

bool GOPage::HasBox(int32_t type) const {
    if (!fDict.IsValid()) return false;
    try {
        if (type == kCropBox) {
            GAObject viewMode;
            fDict.Get(viewMode, GName(kGOPageViewModeKey));
            if (viewMode.GetType() == kGADict) {
                const GADict modes(viewMode);
                if (modes.Has(GName("UsingAltCropBox"))) return modes.Has(GName("CropBox"));
            }
        }
        const GName key(BoxKey(type));
        const bool inherited = type == kMediaBox || type == kCropBox;
        GOPageParentWalk walk(fDict);
        for (;;) {
            GAObject box;
            walk.Node().Get(box, key);
            if (box.GetType() == kGAArray) return true;
            if (!inherited || !walk.Up()) return false;
        }
    } catch (GAException&) {
        return false;
    }
}

GOPage::Rect GOPage::LookUpBox(int32_t type) const {
    Rect box;
    if (!HasBox(type)) {
        if (type == kCropBox) return GetBox(kMediaBox, false);
        if (type == kArtBox || type == kTrimBox || type == kBleedBox) return GetBox(kCropBox, false);
        return box;
    }
    try {
        const GName key(BoxKey(type));
        GOPageParentWalk walk(fDict);
        for (;;) {
            GAObject value;
            walk.Node().Get(value, key);
            if (value.GetType() == kGAArray) {
                // Read one by one: what a damaged array does not give stays 0.
                const GAArray array(value);
                box.left = GetArrayNumber(array, 0);
                box.bottom = GetArrayNumber(array, 1);
                box.right = GetArrayNumber(array, 2);
                box.top = GetArrayNumber(array, 3);
                return box;
            }
            if (!walk.Up()) return box;
        }
    } catch (GAException&) {
    }
    return box;
}

int32_t GOPage::GetRotate() const {
    if (!fDict.IsValid()) return 0;
    try {
        GOPageParentWalk walk(fDict);
        for (;;) {
            GAObject rotate;
            walk.Node().Get(rotate, GName("Rotate"));
            if (rotate.GetType() == kGANumber) {
                // Truncated; a value beyond the 32-bit range is kept at its end.
                const double value = GANumber(rotate).GetValue();
                if (std::isnan(value)) return 0;
                if (value >= 2147483647.0) return 2147483647;
                if (value <= -2147483648.0) return -2147483647 - 1;
                return static_cast<int32_t>(value);
            }
            if (!walk.Up()) return 0;
        }
    } catch (GAException&) {
        return 0;
    }
}

namespace {

// The bead's "P" is this page's dictionary.
bool GOPageBeadIsOn(const GADict& bead, const GADict& page) {
    GAObject onPage;
    bead.Get(onPage, GName("P"));
    return onPage.IsSameObject(page);
}

}  // namespace

GADict GOPage::NextBeadOffPage(const GADict& bead) const {
    // A thread whose "N" links enter a loop that misses `bead` ends there
    // too: no bead is looked at twice.
    GDict<GAObjectImp*, bool> seen;
    seen.Set(bead.GetObjectImp(), true);
    GADict current = bead;
    for (;;) {
        GAObject next;
        current.Get(next, GName("N"));
        if (next.GetType() != kGADict) return GADict();
        if (seen.Contains(next.GetObjectImp())) return GADict();
        seen.Set(next.GetObjectImp(), true);
        current = GADict(next);
        if (!GOPageBeadIsOn(current, fDict)) return current;
    }
}

void GOPage::UnlinkArticleBeads() {
    GAObject beads;
    fDict.Get(beads, GName("B"));
    if (beads.GetType() != kGAArray) return;
    const GAArray list(beads);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        GADict bead;
        list.GetDict(bead, i);
        const GADict next = NextBeadOffPage(bead);
        GAObject previous;
        bead.Get(previous, GName("V"));
        if (previous.GetType() == kGADict && !GOPageBeadIsOn(GADict(previous), fDict) && next.IsValid()) {
            next.Put(GName("V"), previous);
            GADict(previous).Put(GName("N"), next);
        }
        GAObject thread;
        bead.Get(thread, GName("T"));
        if (thread.GetType() != kGADict) continue;
        if (next.IsValid()) {
            // The thread goes on with the next bead; it starts there only
            // when it started with the bead that leaves.
            GAObject first;
            GADict(thread).Get(first, GName("F"));
            if (first.IsSameObject(bead)) GADict(thread).Put(GName("F"), next);
            GSignal<GPair<GADoc, GADict>>::Get(kGADocThreadChanged)
                ->Send(GPair<GADoc, GADict>(fDict.GetDoc(), GADict(thread)));
            continue;
        }
        GADict catalog;
        fDict.GetDoc().GetCatalog(catalog);
        GAObject threads;
        catalog.Get(threads, GName("Threads"));
        if (threads.GetType() != kGAArray) continue;
        const GAArray all(threads);
        for (int32_t t = 0; t < all.GetCount(); ++t) {
            GAObject element;
            all.Get(element, t);
            if (!element.IsSameObject(thread)) continue;
            all.RemoveAt(t);
            GSignal<GADoc>::Get(kGADocThreadRemoved)->Send(fDict.GetDoc());
            break;
        }
    }
}

// Annotations.

GTable<GOAnnotation*>& GOPage::GetAnnotations() {
    if (fAnnotations) return *fAnnotations;
    fAnnotations = new GTable<GOAnnotation*>();
    if (!fDict.IsValid()) return *fAnnotations;
    GAObject annots;
    fDict.Get(annots, GName("Annots"));
    if (annots.GetType() != kGAArray) return *fAnnotations;
    const GAArray list(annots);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        try {
            GAObject element;
            list.Get(element, i);
            // A reference to an object the file lacks is the null object
            // (ISO 32000-1, 7.3.10): no annotation, and no failure either.
            if (element.GetType() == kGANull) continue;
            const GADict dict(element);
            std::unique_ptr<GOAnnotation> annotation(GOObjectFactory::GetInstance()->CreateAnnotation(dict));
            fAnnotations->Append(annotation.get());
            annotation.release()->SetPage(this);
        } catch (const GException&) {
            fAnnotationFailures.push_back(std::current_exception());
        }
    }
    return *fAnnotations;
}

GOAnnotation* GOPage::GetAnnotation(int32_t index) { return GetAnnotations()[index]; }

int32_t GOPage::GetAnnotationCount() const {
    if (!fDict.IsValid()) return 0;
    GAObject annots;
    fDict.Get(annots, GName("Annots"));
    return annots.GetType() == kGAArray ? GAArray(annots).GetCount() : 0;
}

void GOPage::AddAnnotation(GOAnnotation* annotation) { AddAnnotation(annotation, true); }

void GOPage::AddAnnotation(GOAnnotation* annotation, bool announce) {
    std::unique_ptr<GOAnnotation> owned(annotation);
    if (fDocument)
        fDocument->CheckPermission(annotation->GetSubtypeCode() == 1 ? GODocument::kAnnotatePermission
                                                                     : GODocument::kModifyPermission);
    // The table is loaded first, so that it keeps the very object the
    // caller handed over instead of a second one made from "Annots".
    GTable<GOAnnotation*>& table = GetAnnotations();
    fImp->AddAnnotation(annotation);
    table.Append(owned.release());
    annotation->SetPage(this);
    if (!announce) return;
    GSignal<GAPageAddAnnotMessage>::Get(kGADocDidAddAnnot)
        ->Send(GAPageAddAnnotMessage(annotation->GetDict(), GetIndex()));
}

bool GOPage::RemoveAnnotation(GOAnnotation* annotation) {
    if (fDocument)
        fDocument->CheckPermission(annotation->GetSubtypeCode() == 1 ? GODocument::kAnnotatePermission
                                                                     : GODocument::kModifyPermission);
    const GADict dict = annotation->GetDict();
    const bool removed = fImp->RemoveAnnotation(annotation);
    if (removed)
        GSignal<GAPageRemoveAnnotMessage>::Get(kGADocDidRemoveAnnot)->Send(GAPageRemoveAnnotMessage(dict, GetIndex()));
    if (fAnnotations) {
        const int32_t at = fAnnotations->Find(annotation);
        if (at >= 0) {
            fAnnotations->RemoveAt(at);
            delete annotation;
        }
    }
    return removed;
}
