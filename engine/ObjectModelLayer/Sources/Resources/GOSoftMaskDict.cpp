/*
 * Reads and edits a soft-mask dictionary through its S, BC, TR and G entries, and presents the
 * group under G as a content that visitors can walk. The group, the transfer function and the
 * content are built on first request and then kept, so the setters update the kept object together
 * with the dictionary. After a visitor has edited the content, WriteBack has the form write its
 * drawing and hands the form's resource to SetGroup, which drops the content. Edits must therefore
 * be written back before SetGroup is called for another reason, or they are lost with the content.
 */
#include "GOSoftMaskDict.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOSoftMaskContent.h"
#include "GOTransparencyState.h"
#include "GOXObjectResource.h"

namespace {

bool GOSMIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

}  // namespace

GOSoftMaskDict::GOSoftMaskDict(const GADict& dict) : fDict(dict) {
    CaptureGraphicsState(GOGraphicsState::GetDefault());
}

GOSoftMaskDict::GOSoftMaskDict() { CaptureGraphicsState(GOGraphicsState::GetDefault()); }

GOSoftMaskDict::~GOSoftMaskDict() {
    // The content's objects refer back to this mask as their owner.
    fContent.reset();
}

// The new mask enters the cache before it is returned, so a later call with the same dictionary
// finds it there. Without a factory the result is null.
GOSoftMaskDict* GOSoftMaskDict::FromDict(const GADict& dict) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    GOCountedCache<GOSoftMaskDict>& cache = factory->GetSoftMaskCache();
    if (GOSoftMaskDict* cached = cache.Lookup(dict)) return cached;
    GOSoftMaskDict* made = new GOSoftMaskDict(dict);
    cache.Insert(dict, made);
    return made;
}

const GADict& GOSoftMaskDict::Dict() const {
    if (!fDict.IsValid()) throw GAExWrongObjectType();
    return fDict;
}

GOSoftMaskDict* GOSoftMaskDict::Clone(GOCloneStrategy& strategy) const {
    GADict dict(fDict);
    GACloneStrategy* pdf = strategy.GetPDFStrategy();
    if (pdf && fDict.IsValid()) {
        GAObject copy(fDict);
        copy.Clone(*pdf, strategy.GetTargetDocument());
        dict = GADict(copy);
    }
    GOSoftMaskDict* clone = new GOSoftMaskDict(dict);
    clone->fState = GOGraphicsState(fState, strategy);
    // Only a clone with a dictionary of its own is cached. One that shares the source's dictionary
    // stays out, which leaves the cache entry for that dictionary as it was.
    if (!dict.IsSameObject(fDict))
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->GetSoftMaskCache().Insert(dict, clone);
    return clone;
}

bool GOSoftMaskDict::IsAlpha() const {
    GAObject subtype;
    Dict().Get(subtype, GName("S"));
    // A missing or null S gives false, the same answer as Luminosity.
    return !GOSMIsNull(subtype) && GAName(subtype).Equals("Alpha");
}

void GOSoftMaskDict::SetSubtype(bool alpha) {
    Dict().Put(GName("S"), GAName(fDict.GetDoc(), GBuffer(alpha ? "Alpha" : "Luminosity"), kGADirect));
}

void GOSoftMaskDict::GetBackdrop(GTable<double>& out) const {
    out.RemoveAll();
    GAObject value;
    Dict().Get(value, GName("BC"));
    if (GOSMIsNull(value) || value.GetType() != kGAArray) return;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GANumber number;
        array.GetNumber(number, i);
        out.Append(number.GetValue());
    }
}

void GOSoftMaskDict::SetBackdrop(const GTable<double>& values) {
    if (values.Count() == 0) {
        Dict().Remove(GName("BC"));
        return;
    }
    const GADoc doc = Dict().GetDoc();
    GAArray array(doc, kGADirect);
    for (int32_t i = 0; i < values.Count(); ++i) array.Append(GANumber(doc, values[i], kGADirect));
    Dict().Put(GName("BC"), array);
}

// A missing TR is not remembered: the dictionary is asked again on the next call. A function once
// made is kept until SetTransfer replaces it, even if TR is changed directly in the dictionary.
GOFunction* GOSoftMaskDict::GetTransfer() {
    if (!fTransfer && fDict.IsValid()) {
        GAObject value;
        Dict().Get(value, GName("TR"));
        if (GOSMIsNull(value)) return nullptr;
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) fTransfer = factory->CreateFunction(value);
    }
    return fTransfer.Get();
}

void GOSoftMaskDict::SetTransfer(GOFunction* function) {
    fTransfer = function;
    if (function)
        Dict().Put(GName("TR"), function->GetObject());
    else
        Dict().Remove(GName("TR"));
}

GOXObjectResource* GOSoftMaskDict::GetGroup() {
    if (!fGroup && fDict.IsValid()) {
        GAStream stream;
        Dict().GetStream(stream, GName("G"));
        fGroup = GOXObjectResource::FromStream(stream);
    }
    return fGroup.Get();
}

void GOSoftMaskDict::SetGroup(GOXObjectResource* group) {
    fGroup = group;
    if (group)
        Dict().Put(GName("G"), group->GetStream());
    else
        Dict().Remove(GName("G"));
    // The content's form was built over the previous group. Pointers obtained earlier from
    // GetContent are invalid from here on.
    fContent.reset();
}

void GOSoftMaskDict::CaptureGraphicsState(const GOGraphicsState& state) {
    fState = state;
    fState.SetMatrix(GMatrixBase<double>());
    fState.SetClip(nullptr);
    fState.SetTransparencyState(GOGraphicsState::GetDefault().GetTransparencyState());
}

void GOSoftMaskDict::CopyGraphicsState(GOGraphicsState& out) const { out = fState; }

GOContent* GOSoftMaskDict::GetContent() {
    if (fContent) return fContent.get();
    std::unique_ptr<GOSoftMaskContent> content(new GOSoftMaskContent(this));
    // Tracking is off while the form is appended, so that building the content does not count as
    // the modification WriteBack looks for.
    content->DisableTracking();
    GOXObjectResource* group = GetGroup();
    if (group && group->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind))) {
        GOGraphicsState state(GOGraphicsState::GetDefault());
        CopyGraphicsState(state);
        GOForm* form = new GOForm(group, state);
        form->SetFullGraphicsState(state);
        content->Append(form);
    }
    content->SetLoaded(true);
    content->EnableTracking();
    // Stored only once complete: if a step above throws, the next request starts afresh. An empty
    // content is kept too, until SetGroup resets it.
    fContent = std::move(content);
    return fContent.get();
}

void GOSoftMaskDict::AcceptContent(GOVisitor& visitor) {
    if (GOContent* content = GetContent()) content->Accept(visitor);
}

void GOSoftMaskDict::WriteBack() {
    // GetContent puts at most one form in the content, so an emptied content or one with added
    // siblings is left unwritten.
    if (!fContent || !fContent->IsModified() || fContent->GetCount() != 1) return;
    GOContentObject* child = fContent->GetAt(0);
    if (!child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) return;
    GOForm* form = static_cast<GOForm*>(child);
    // A form whose drawing is unchanged may still have been given a new
    // resource (a changed group space or matrix is written to a copy): the
    // mask names that copy from now on.
    if (!form->WriteContent(true) && form->GetResource() == GetGroup()) return;
    // SetGroup destroys the content that holds the form, so the resource gets its own reference
    // first, and neither child nor form may be used afterwards.
    GSharedObject<GOXObjectResource> rewritten(form->GetResource());
    SetGroup(rewritten.Get());
}
