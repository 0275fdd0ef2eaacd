/*
 * Puts selected page content and annotations on the layer named fLayerName. ChangeDocument
 * remembers the document, and GetGroup looks the layer up when it is first needed. During the walk
 * of a page, the begin and end content calls keep the nesting level while ChangeContentObject
 * gathers neighbouring selected objects into runs; ChangeEndPage then wraps each run in a marked
 * container. Annotations need no run and get their entry at once. The calls must come in this
 * order, since the level, the runs and the group are shared by all these steps.
 */
#include "GOVChangeOC.h"

#include "GADict.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GOPropertiesResource.h"
#include "GOTypeSet.h"
#include "GOVChangeRemoveFromOC.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVChangeOCEmptyName = 494176;

// The index of the object in its parent: the walk's current one when it is,
// else found by a search.
int32_t GOVChangeOCIndexOf(GOContent* parent, GOContentObject* object) {
    // Asking for the current position first avoids a search from the start for each object, which
    // would add up on long content.
    if (parent->GetCurrent() == object) return parent->GetCurrentIndex();
    for (int32_t i = 0; i < parent->GetCount(); ++i)
        if (parent->GetAt(i) == object) return i;
    return -1;
}

}  // namespace

GOVChangeOC::GOVChangeOC(const GString& layerName, bool removeFromOtherLayers)
    : fLayerName(layerName), fRemoveFromOtherLayers(removeFromOtherLayers) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(3));
    GetStrategy().AddTypes(GOTypeSet(43));
    GetStrategy().AddTypes(GOTypeSet(44));
    GetStrategy().AddTypes(GOTypeSet(12));
    GetStrategy().AddTypes(GOTypeSet(51));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x10000000u);
}

// Copies the settings alone. The document, the group and the runs belong to one walk and are not
// carried into a clone.
GOVChangeOC::GOVChangeOC(const GOVChangeOC& other)
    : GOVDefaultChange(other), fLayerName(other.fLayerName), fRemoveFromOtherLayers(other.fRemoveFromOtherLayers) {}

void GOVChangeOC::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOC(GString(), false)); }

GOVisitorBase* GOVChangeOC::Clone() const {
    GOVChangeOC* clone = new GOVChangeOC(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOC::GetName(GString& out) const { GStringTable::GetString(494179, out); }

void GOVChangeOC::GetDescription(GString& out) const {
    GStringTable::GetString(fRemoveFromOtherLayers ? 494177 : 494179, out);
}

bool GOVChangeOC::IsReady(GString& message) {
    // Converted on a copy, so the test for an empty name sees the Unicode form while the
    // configured name stays unchanged.
    GString name(fLayerName);
    name.ConvertToUnicode();
    if (!name.IsEmpty()) return true;
    GStringTable::GetString(kGOVChangeOCEmptyName, message);
    return false;
}

void GOVChangeOC::SaveParameters(GOValueDict& stored) {
    stored.PutString(1, fLayerName);
    stored.PutBool(2, fRemoveFromOtherLayers);
}

void GOVChangeOC::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadString(stored, 1, fLayerName);
    GOVDocumentSupport::LoadBool(stored, 2, fRemoveFromOtherLayers);
    UpdateParameters();
}

void GOVChangeOC::PublishParameters() {
    SetParameter(GBuffer("LayerName"), GValue(fLayerName));
    SetParameter(GBuffer("RemoveFromOtherLayers"), GValue(fRemoveFromOtherLayers));
}

void GOVChangeOC::UpdateParameters() {
    ReplaceParameter(GBuffer("LayerName"), GValue(fLayerName));
    ReplaceParameter(GBuffer("RemoveFromOtherLayers"), GValue(fRemoveFromOtherLayers));
}

void GOVChangeOC::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "LayerName", fLayerName);
    GOVDocumentSupport::ReadParameter(*this, "RemoveFromOtherLayers", fRemoveFromOtherLayers);
}

void GOVChangeOC::SetUpMessages() {
    SetMessage(fRemoveFromOtherLayers ? 4310049 : 4310045);
    SetRecordText(GBuffer("LayerName"), fLayerName);
}

void GOVChangeOC::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // The removal steps go into the list ahead of this fix; listed after it, they would follow the
    // new assignment instead of preceding it.
    if (fRemoveFromOtherLayers) {
        const GOVChangeRemoveFromOC removal;
        removal.AppendExpansion(out);
    }
    GOVisitorBase::AppendExpansion(out);
}

GOOCGroup* GOVChangeOC::GetGroup() {
    // The group is kept for the rest of the document, but a failed lookup is not remembered and is
    // tried again on the next call. Before ChangeDocument and after ChangeEndDocument the result
    // is null.
    if (fGroup || !fDocument) return fGroup;
    GOOCProperties* properties = fDocument->GetOCProperties(true);
    if (properties) fGroup = properties->FindGroupByName(fLayerName, true);
    return fGroup;
}

int32_t GOVChangeOC::ChangeDocument(GODocument* document) {
    fDocument = document;
    fGroup = nullptr;
    return 0;
}

int32_t GOVChangeOC::ChangeEndDocument(GODocument*) {
    fGroup = nullptr;
    fDocument = nullptr;
    return 0;
}

int32_t GOVChangeOC::ChangeBeginPage(GOPage*) {
    // Run level 0 means that no run is open. Resetting here keeps runs and levels of one page from
    // reaching the next.
    fRunLevel = 0;
    fContentLevel = 0;
    fRuns.clear();
    return 0;
}

int32_t GOVChangeOC::ChangeBeginContent(GOContent*) {
    ++fContentLevel;
    return 0;
}

int32_t GOVChangeOC::ChangeEndContent(GOContent*) {
    --fContentLevel;
    return 0;
}

// Gathers objects without moving them, because taking them out during the walk would shift the
// indexes it relies on. With A and B selected, C not and D selected in one content, the runs are
// A, B and then D.
int32_t GOVChangeOC::ChangeContentObject(GOContentObject* object) {
    GOContent* parent = object ? object->GetParent() : nullptr;
    if (!parent) return 0;
    if (fRunLevel == 0) {
        fRunLevel = fContentLevel;
        fRuns.emplace_back();
    }
    // Objects inside a form of an open run belong to that form.
    if (fRunLevel != fContentLevel) return 0;
    fRuns.back().push_back(object);
    const int32_t index = GOVChangeOCIndexOf(parent, object);
    GOContentObject* next = index >= 0 && index + 1 < parent->GetCount() ? parent->GetAt(index + 1) : nullptr;
    // The run closes when the next sibling is missing or not selected, so a run holds neighbours
    // of one parent. An object whose index is not found has no next and closes it too.
    if (!next || !next->IsSelected()) fRunLevel = 0;
    return 3;
}

int32_t GOVChangeOC::ChangeAnnotation(GOAnnotation* object) {
    GOOCGroup* group = object ? GetGroup() : nullptr;
    if (!group) return 0;
    object->GetDict().Put(GName("OC"), group->GetDict());
    return 3;
}

int32_t GOVChangeOC::ChangeEndPage(GOPage*) {
    std::vector<std::vector<GOContentObject*>> runs;
    // The swap leaves fRuns empty for the next page whichever way the loop below goes.
    runs.swap(fRuns);
    fRunLevel = 0;
    bool changed = false;
    for (const auto& run : runs) {
        if (run.empty()) continue;
        GOOCGroup* group = GetGroup();
        GOContent* parent = run.front()->GetParent();
        if (!group || !parent) continue;
        GOMarkedContainer* container =
            new GOMarkedContainer(GBuffer("OC"), static_cast<GOPropertiesResource*>(group->GetPropertiesResource()));
        container->SetFlags(2);
        // The container goes in while the first object is still in the parent, since that object
        // marks the position. If the insertion fails, the parent has not taken the container, so
        // it is deleted here and the run stays where it was.
        if (parent->InsertRelative(run.front(), container, true) < 0) {
            delete container;
            continue;
        }
        GOContent* content = container->GetContent();
        for (size_t i = 0; i < run.size(); ++i) {
            // Each object is taken out of its parent before it is added, so it is never in two
            // contents. Appending in run order keeps the painting order: A, B stays A, B inside
            // the container.
            GOContentObject* moved = run[i]->GetParent() ? run[i]->GetParent()->Remove(run[i]) : nullptr;
            if (moved) content->InsertAt(content->GetCount(), moved);
        }
        changed = true;
    }
    return changed ? 3 : 0;
}
