/*
 * Walks, edits and rewrites one placement of a form XObject. The content and the resource manager
 * are built on first request and stay until SetResource drops them. Dictionary edits go through
 * CopyOnWrite, which swaps in a private resource and keeps the parsed content; edits of the
 * content mark it modified, and WriteContent turns them into a new stream. Matrix, transparency
 * and clip are read from the element part, the line, colour and text states from fStates. The
 * content reader and writer are function pointers shared by all forms.
 */
#include "GOForm.h"

#include "GACloneKeepStrategy.h"
#include "GADeepCloneStrategy.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAShallowCloneStrategy.h"
#include "GAStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOContentEntryGuard.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessOnceContent.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOTransparencyState.h"
#include "GOVisitor.h"

namespace {

// The content parser over the form's stream, with the form's resources.
void GOFormParse(GOForm& form, GOFormContent& content) {
    GOXObjectResource* resource = form.GetResource();
    // Without a resource the content keeps the unloaded mark that GetContent gave it, so
    // WriteContent will not write it.
    if (!resource) return;
    GTable<GAStream> streams;
    streams.Append(resource->GetStream());
    GOContentParser parser;
    parser.Parse(streams, form.GetResourceManager(), content);
}

// Returns a reference, so the setter and the getter work on one variable; being a local static, it
// is initialised on first use, whatever the order of static initialisation elsewhere.
GOForm::ContentLoader& GOFormLoader() {
    static GOForm::ContentLoader loader = GOFormParse;
    return loader;
}

// The content generator over the form's resources.
void GOFormGenerate(GOForm&, GOFormContent& content, GOResourceManager& manager, GBuffer& out) {
    GOContentGenerator::Generate(content, manager, out);
}

GOForm::ContentWriter& GOFormWriter() {
    static GOForm::ContentWriter writer = GOFormGenerate;
    return writer;
}

GOFormResource* GOFormAsForm(GOXObjectResource* resource) {
    // The kind is tested before the cast, so null and resources of another kind both come back as
    // null.
    return resource && resource->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind))
               ? static_cast<GOFormResource*>(resource)
               : nullptr;
}

// The form resource every dictionary operation needs (1115000 without one).
GOFormResource& GOFormNeed(GOFormResource* resource, int32_t message) {
    // The number is the caller's choice: GetStructParent throws 1115004, GetResourceManager
    // 1115002, the dictionary edits 1115000.
    if (!resource) throw GOSimpleException(message);
    return *resource;
}

}  // namespace

void GOForm::SetContentLoader(ContentLoader loader) { GOFormLoader() = loader; }
GOForm::ContentLoader GOForm::GetContentLoader() { return GOFormLoader(); }
void GOForm::SetContentWriter(ContentWriter writer) { GOFormWriter() = writer; }
GOForm::ContentWriter GOForm::GetContentWriter() { return GOFormWriter(); }

const GOTypeSet& GOForm::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContainer::ClassTypeSet(), &GOXObject::ClassTypeSet()});
    return set;
}

GOForm::GOForm() : fStates(GOGraphicsState::GetDefault()) {}

GOForm::GOForm(const GADoc& document, const GRectBase<double>& box)
    : GOXObject(new GOFormResource(document, box)), fStates(GOGraphicsState::GetDefault()) {}

GOForm::GOForm(GOXObjectResource* resource) : GOXObject(resource), fStates(GOGraphicsState::GetDefault()) {}

GOForm::GOForm(GOXObjectResource* resource, const GOGraphicsState& state)
    : GOXObject(resource, state), fStates(state) {}

GOForm::GOForm(const GOForm& other, GOCloneStrategy& strategy)
    : GOXObject(other, strategy), GOContainer(other, strategy), GOTransparencyGroup(), fStates(other.fStates, strategy) {
    if (other.fContent) {
        fContent.reset(static_cast<GOFormContent*>(other.fContent->Clone(strategy)));
        // The cloned content must name the new form as its owner, not the form it was cloned from.
        fContent->SetOwner(this);
    }
}

// Content and manager belong to one form alone, so the copy starts without them and parses the
// shared stream again when asked; content changes not yet written in `other` do not come along.
GOForm::GOForm(const GOForm& other)
    : GOXObject(other), GOContainer(other), GOTransparencyGroup(), fStates(other.fStates) {}

GOForm::GOForm(const GOForm& other, GOCloneStrategy& strategy, GOXObjectResource* resource)
    : GOXObject(other, strategy, resource), fStates(GOGraphicsState::GetDefault()) {}

GOForm::~GOForm() {
    fContent.reset();
    if (fManager && fManager->IsModified()) {
        // Resources the manager built and nobody stored yet.
        try {
            // A GAException stops here, because one that leaves a destructor would end the
            // program.
            if (GOFormResource* form = GetFormResource()) {
                const GADict resources = fManager->GetResourceDict();
                if (resources.GetCount() > 0) form->GetDict().Put(GName("Resources"), resources);
            }
        } catch (GAException&) {
        }
    }
    fManager.reset();
}

const GOTypeSet& GOForm::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOForm::Clone(GOCloneStrategy& strategy) const { return new GOForm(*this, strategy); }

// Visits in a fixed order: clip, soft mask, BeginForm, resource, content, EndForm. Without a
// processing strategy only BeginForm and EndForm are called.
void GOForm::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy) {
        if (strategy->WantsObject(GOTypeSet(GOTypeSet::kAnyClip))) ProcessClip(visitor);
        ProcessSoftMask(visitor);
    }
    GuardedVisit(visitor, [&] { visitor.BeginForm(this); });
    if (strategy && strategy->WantsObject(GOTypeSet(GOFormResource::kKind))) ProcessResourceChild(visitor);
    if (strategy && strategy->WantsObject(GOTypeSet(7)) && GetResource()) {
        GuardedVisit(visitor, [&] {
            // A form whose stream the walk is inside already paints itself:
            // it is not entered again.
            GOContentEntryGuard entry(GetResource()->GetObject());
            // Leaves only the lambda, so EndForm still follows.
            if (!entry.Entered()) return;
            // Streaming is used only while nothing is parsed: a content that exists may hold
            // changes the stream lacks, so it is walked instead.
            if (strategy->StreamsContent() && !fContent)
                ProcessContentOnce(visitor);
            else if (GOContent* content = GetContent())
                content->Accept(visitor);
        });
    }
    GuardedVisit(visitor, [&] { visitor.EndForm(this); });
}

// CopyOnWrite and SetResource call the GOXObject version directly, so a change of the dictionary
// alone does not mark the content as modified.
void GOForm::NotifyChange() {
    GOXObject::NotifyChange();
    if (fContent) fContent->MarkModified();
}

void GOForm::GetBoundingBox(GRectBase<double>& out) const {
    GOFormResource* form = GetFormResource();
    if (!form) return;
    GRectBase<double> box;
    form->GetBoundingBox(box);
    GMatrixBase<double> m;
    GetMatrix(m);
    // All four corners are mapped, because under a rotation or skew any of them can be the extreme
    // one. With a=2, d=1, e=10 and the rest 0, a box from (0,0) to (100,50) gives left 10, right
    // 210, bottom 0, top 50.
    const double xs[4] = {box.left, box.right, box.left, box.right};
    const double ys[4] = {box.bottom, box.bottom, box.top, box.top};
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.e;
        const double y = m.b * xs[i] + m.d * ys[i] + m.f;
        // The first corner overwrites whatever the caller had in `out`; the others only widen it.
        if (i == 0 || x < out.left) out.left = x;
        if (i == 0 || x > out.right) out.right = x;
        if (i == 0 || y < out.bottom) out.bottom = y;
        if (i == 0 || y > out.top) out.top = y;
    }
}

void GOForm::HoldResource(GOXObjectResource* resource) { GOXObject::SetResourceQuietly(resource); }

void GOForm::SetResource(GOXObjectResource* resource) {
    // Held before anything is dropped, so the new resource survives even if the old content,
    // manager or resource had the last other reference to it.
    GSharedObject<GOXObjectResource> held(resource);
    fContent.reset();
    fManager.reset();
    HoldResource(resource);
    GOXObject::NotifyChange();
}

GOFormResource* GOForm::GetFormResource() const { return GOFormAsForm(GetResource()); }

template <class Change>
void GOForm::CopyOnWrite(std::initializer_list<const char*> keys, Change change) {
    GOFormResource& current = GOFormNeed(GetFormResource(), 1115000);
    GACloneKeepStrategy keep;
    for (const char* key : keys) keep.AddKey(GName(key));
    GOResource* copy = current.CloneWithStrategy(keep);
    // Two checks guard the casts: the copy must be an XObject resource, and then a form resource.
    GOFormResource* fresh = GOFormAsForm(copy && copy->GetTypeSet().Intersects(GOTypeSet(GOXObjectResource::kKind))
                                             ? static_cast<GOXObjectResource*>(copy)
                                             : nullptr);
    if (!fresh) throw GOSimpleException(1115000);
    GSharedObject<GOFormResource> held(fresh);
    change(*fresh);
    HoldResource(fresh);
    GOXObject::NotifyChange();
}

void GOForm::GetBBox(GRectBase<double>& out) const { GOFormNeed(GetFormResource(), 1115000).GetBBox(out); }

// Unlike GetBBox, this does not throw without a form resource.
void GOForm::GetFormMatrix(GMatrixBase<double>& out) const {
    if (GOFormResource* form = GetFormResource())
        form->GetMatrix(out);
    else
        out = GMatrixBase<double>();
}

void GOForm::SetFormMatrix(const GMatrixBase<double>& matrix) {
    CopyOnWrite({"Matrix"}, [&](GOFormResource& form) { form.SetMatrix(matrix); });
}

void GOForm::SetBBox(const GRectBase<double>& box) {
    CopyOnWrite({"BBox"}, [&](GOFormResource& form) { form.SetBBox(box); });
}

GAObject GOForm::GetOPI() const { return GOFormNeed(GetFormResource(), 1115000).GetOPI(); }

void GOForm::SetOPI(const GAObject& opi) {
    CopyOnWrite({"OPI"}, [&](GOFormResource& form) { form.SetOPI(opi); });
}

void GOForm::RemoveOPI() {
    CopyOnWrite({"OPI"}, [&](GOFormResource& form) { form.RemoveOPI(); });
}

int32_t GOForm::GetStructParent() const { return GOFormNeed(GetFormResource(), 1115004).GetStructParent(); }

void GOForm::GetLastModified(GDate& out) const { GOFormNeed(GetFormResource(), 1115005).GetLastModified(out); }

void GOForm::UpdateLastModified() {
    CopyOnWrite({"LastModified"}, [&](GOFormResource& form) { form.SetLastModified(); });
}

// fStates receives the whole state, but its matrix, transparency and clip are not what this class
// reads later: the element's own parts count, and its setters do not update fStates.
void GOForm::SetFullGraphicsState(const GOGraphicsState& state) {
    // The element's parts without notifying anybody.
    GOElement::AssignGraphicsState(state);
    fStates = state;
}

// The group queries answer false or null without a form resource, while the group setters throw
// 1115000.
bool GOForm::IsTransparencyGroup() const {
    GOFormResource* form = GetFormResource();
    return form && form->IsTransparencyGroup();
}

void GOForm::RemoveTransparencyGroup() {
    CopyOnWrite({"Group"}, [&](GOFormResource& form) { form.RemoveTransparencyGroup(); });
}

GOColorSpaceResource* GOForm::GetGroupColorSpace() {
    GOFormResource* form = GetFormResource();
    return form ? form->GetGroupColorSpace() : nullptr;
}

void GOForm::SetGroupColorSpace(GOColorSpaceResource* space) {
    // The colour space entry sits inside the Group dictionary, so both keys are named: the nested
    // dictionary must be private too, or the change would show in other placements. SetKnockout
    // and SetIsolated do the same.
    CopyOnWrite({"CS", "Group"}, [&](GOFormResource& form) { form.SetGroupColorSpace(space); });
}

bool GOForm::IsKnockout() const {
    GOFormResource* form = GetFormResource();
    return form && form->IsKnockout();
}

void GOForm::SetKnockout(bool knockout) {
    CopyOnWrite({"K", "Group"}, [&](GOFormResource& form) { form.SetKnockout(knockout); });
}

bool GOForm::IsIsolated() const {
    GOFormResource* form = GetFormResource();
    return form && form->IsIsolated();
}

void GOForm::SetIsolated(bool isolated) {
    CopyOnWrite({"I", "Group"}, [&](GOFormResource& form) { form.SetIsolated(isolated); });
}

GOContent* GOForm::GetContent() {
    if (fContent) return fContent.get();
    fContent.reset(new GOFormContent(this));
    // Only a parse that completes marks the content loaded: an unparsed
    // or half-parsed content is never written back.
    fContent->SetLoaded(false);
    if (ContentLoader loader = GOFormLoader()) {
        // Objects added by the parse must not count as changes, or a form that was merely read
        // would be written back. Tracking has to come back on both ways out.
        fContent->DisableTracking();
        try {
            loader(*this, *fContent);
        } catch (...) {
            fContent->EnableTracking();
            // The partial content stays in fContent, so the next call returns it without parsing
            // again; its unloaded mark keeps it from being written.
            throw;
        }
        fContent->EnableTracking();
    }
    return fContent.get();
}

// Built once and cached until SetResource, so the parent is the page that was current at the first
// call, even if another page is current later.
GOResourceManager* GOForm::GetResourceManager() {
    if (fManager) return fManager.get();
    try {
        GOFormResource& form = GOFormNeed(GetFormResource(), 1115002);
        const GADict dict = form.GetDict();
        GAObject resources;
        dict.Get(resources, GName("Resources"));
        // A missing Resources entry, or one that is no dictionary, gives a new empty dictionary
        // that is not put into the form here; WriteContent or the destructor may store it.
        if (resources.IsValid() && resources.GetType() == kGADict)
            fManager.reset(new GOResourceManager(GADict(resources)));
        else
            fManager.reset(new GOResourceManager(GADict(dict.GetDoc(), kGADirect)));
    } catch (GAException&) {
        throw GOSimpleException(1115002);
    }
    const GTable<GOPage*>& pages = GOContext::PageStack();
    // Searches from the top of the stack, passing over null entries, and stops at the first real
    // page whether or not it has a manager.
    for (int32_t i = pages.Count() - 1; i >= 0; --i)
        if (pages[i]) {
            if (GOResourceManager* parent = pages[i]->GetResourceManager()) fManager->SetParent(parent, false);
            break;
        }
    return fManager.get();
}

void GOForm::GetInitialGraphicsState(GOGraphicsState& out) {
    // The copy brings the matrix, clip and transparency that fStates had at the Do; these are
    // replaced below, the transparency with the element's current one.
    out = fStates;
    out.SetMatrix(GMatrixBase<double>());
    out.SetClip(nullptr);
    // The content goes on in the state of its Do (ISO 32000-1 8.10.1):
    // overprint, smoothness, black generation, undercolour removal,
    // transfer and halftone included. Starting it from the defaults would
    // have it read, and written back, against a state that no reader has.
    out.SetTransparencyState(GetTransparencyState());
    // Has to follow SetTransparencyState, as do the group resets below, or the state of the Do
    // would overwrite them.
    out.SetSoftMask(nullptr);
    // The alpha and blend mode of the Do apply to a group's result as a whole, so its content
    // starts neutral. With alpha 0.5 at the Do, content that also started at 0.5 would be painted
    // at 0.25.
    if (IsTransparencyGroup()) {
        out.SetBlendMode(GBuffer("Normal"));
        out.SetFillAlpha(1.0);
        out.SetStrokeAlpha(1.0);
    }
}

bool GOForm::IsContentModified() const { return fContent && fContent->IsModified() && fContent->IsLoaded(); }

bool GOForm::WriteContent(bool compress) {
    // These tests come before the permission check, so an unchanged form returns false even in a
    // document that forbids changes.
    if (!IsContentModified()) return false;
    ContentWriter writer = GOFormWriter();
    if (!writer) return false;
    if (GODocument* document = GOContext::CurrentDocument()) document->CheckPermission(GODocument::kModifyPermission);
    GOFormResource& form = GOFormNeed(GetFormResource(), 1115000);
    const GADict old = form.GetDict();
    const GADoc doc = old.GetDoc();

    // Works on a copy, because other placements may still use the old dictionary.
    GAShallowCloneStrategy shallow;
    GAObject copied(old);
    copied.Clone(shallow, doc);
    const GADict dict(copied);
    dict.Remove(GName("Name"));

    GOResourceManager* manager = GetResourceManager();
    // The manager gets a new dictionary before the writer runs, so the names the writer needs are
    // collected for the new stream.
    manager->SetResourceDict(GADict(doc, kGADirect));
    GAObject oldResources;
    old.Get(oldResources, GName("Resources"));
    if (oldResources.IsValid() && oldResources.GetType() == kGADict) manager->ImportCategories(GADict(oldResources));

    GBuffer bytes;
    writer(*this, *fContent, *manager, bytes);
    dict.Put(GName("Resources"), manager->GetResourceDict());
    // Already stored in the new stream's dictionary; left modified, the manager would be stored
    // once more by the destructor.
    manager->ClearModified();

    GTable<GAFilter> filters;
    if (compress) filters.Append(GAFlateFilter(1, 1, 1, 8));  // no predictor
    // 0: the data is encoded through the list and the filter entries rewritten.
    const GAStream stream(doc, dict, bytes, filters, 0);
    GOXObjectResource* written = GOXObjectResource::FromStream(stream);
    GSharedObject<GOXObjectResource> held(written);
    HoldResource(written);
    // Cleared only once the new resource is in place: if an earlier step throws, the content still
    // counts as modified and a later call can write it.
    fContent->ClearModified();
    // PDF requires LastModified in a form with PieceInfo. This must follow HoldResource, since it
    // copies and replaces the resource just stored; it also tells the parent.
    if (dict.Has(GName("PieceInfo"))) UpdateLastModified();
    return true;
}

void GOForm::ProcessContentOnce(GOVisitor& visitor) {
    GOXObjectResource* resource = GetResource();
    if (!resource) return;
    // A local content object takes the parse, so fContent stays null and a later GetContent parses
    // the stream itself.
    GOProcessOnceContent content(this, visitor);
    GTable<GAStream> streams;
    streams.Append(resource->GetStream());
    GOContentParser parser;
    parser.Parse(streams, GetResourceManager(), content);
}

GOForm* GOForm::CopyShellToDocument(GOCloneStrategy& strategy) const {
    const GOFormResource& form = GOFormNeed(GetFormResource(), 1115000);
    const GADoc target = strategy.GetTargetDocument();
    // The dictionary is always copied deeply by this local strategy; the caller's `strategy` gives
    // the target document and governs the copy of the element.
    GADeepCloneStrategy deep;
    GAObject copied(form.GetDict());
    copied.Clone(deep, target);
    const GTable<GAFilter> none;
    // 0: the copied filter entries go with the data they described.
    const GAStream stream(target, GADict(copied), GBuffer(), none, 0);
    GSharedObject<GOXObjectResource> resource(GOXObjectResource::FromStream(stream));
    return new GOForm(*this, strategy, resource.Get());
}
