/*
 * Takes the layer marking off selected objects and then deletes the groups nothing refers to any
 * more. ChangeDocument resets the state for a document; the visit removes the "OC" entry or
 * dissolves the sequence of a selected object and notes the layer of an unselected one in fUsed.
 * ChangeEndDocument then walks the pages once more with GOVOCFlattenUsedScan, after the edits, and
 * removes the groups that no entry in fUsed contains. Markings become group entries in AddUsed
 * alone, which drops doubles and values that are no dictionary.
 */
#include "GOVChangeOCFlatten.h"

#include <algorithm>
#include <set>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAName.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOOCGroup.h"
#include "GOOCGroupBase.h"
#include "GOOCProperties.h"
#include "GOOCPropertiesImp.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDefaultRemove.h"
#include "GOVDocumentSupport.h"
#include "GOVSelectOperator.h"
#include "GOVSelectOptionalContent.h"
#include "GOVRegistry.h"
#include "GOVisitorExHandler.h"
#include "GOXObjectResource.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVOCFlattenIncomplete = 14710;
// Made on first use, so that no start-up order between units matters.
const GName& GOVOCFlattenOC() {
    static const GName name("OC");
    return name;
}
// How deep the scan of an appearance's objects goes; cycles end through
// the set of objects seen.
constexpr int32_t kGOVOCFlattenMaxDepth = 64;

bool GOVOCFlattenIsOCTag(const GBuffer& tag) { return tag == GBuffer("OC"); }

// Collects the layer marking of everything a page shows: "OC" marked
// content at any depth (clip sequences included), the "OC" entries of
// XObjects and annotations, and whatever the annotations' appearances name.
class GOVOCFlattenUsedScan : public GOVDefault {
public:
    // The vector is borrowed and must outlive the scan; the caller turns the raw markings
    // collected in it into group entries.
    explicit GOVOCFlattenUsedScan(std::vector<GAObject>& found) : fFound(found) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void BeginMarkedContainer(GOMarkedContainer* object) override {
        if (object && GOVOCFlattenIsOCTag(object->GetTag())) Add(*object);
    }
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override {
        if (!object || !GOVOCFlattenIsOCTag(object->GetTag())) return;
        GAObject properties;
        object->GetProperties(properties);
        fFound.push_back(properties);
    }
    void VisitMark(GOMark* object) override {
        if (object && GOVOCFlattenIsOCTag(object->GetTag())) Add(*object);
    }
    void VisitXObjectResource(GOXObjectResource* object) override {
        if (!object || object->GetObject().GetType() != kGAStream) return;
        GADict dict;
        GAStream(object->GetObject()).GetDict(dict);
        AddEntry(dict);
    }
    void VisitAnnotation(GOAnnotation* object) override {
        if (!object) return;
        AddEntry(object->GetDict());
        GAObject appearances;
        object->GetDict().Get(appearances, GName("AP"));
        // The set serves one annotation only. An appearance shared by two annotations is walked
        // twice, and the doubles fall out in AddUsed.
        std::set<GAObjectImp*> seen;
        ScanObjects(appearances, seen, 0);
    }

private:
    // Pushed whatever their type: properties that are no dictionary are dropped later by AddUsed.
    void Add(const GOMark& mark) {
        GAObject properties;
        mark.GetProperties(properties);
        fFound.push_back(properties);
    }
    void AddEntry(const GADict& dict) {
        if (!dict.IsValid()) return;
        GAObject marking;
        dict.Get(marking, GOVOCFlattenOC());
        if (marking.GetType() == kGADict) fFound.push_back(marking);
    }
    // An appearance names its layers in its resources' property lists and
    // in the "OC" entries of what it draws: every dictionary reached from it
    // that is a group or a membership dictionary counts.
    void ScanObjects(const GAObject& object, std::set<GAObjectImp*>& seen, int32_t depth) {
        if (!object.IsValid() || depth > kGOVOCFlattenMaxDepth) return;
        // Marks the object before its children are read; a cycle that comes back to it stops here
        // instead of running down to the depth limit.
        if (!seen.insert(object.GetObjectImp()).second) return;
        GADict dict;
        if (object.GetType() == kGADict) {
            dict = GADict(object);
        } else if (object.GetType() == kGAStream) {
            GAStream(object).GetDict(dict);
        } else if (object.GetType() == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                ScanObjects(element, seen, depth + 1);
            }
            return;
        } else {
            return;
        }
        GAObject type;
        dict.Get(type, GName("Type"));
        if (type.GetType() == kGAName) {
            GBuffer name;
            GAName(type).GetString(name);
            if (name == GBuffer("OCG") || name == GBuffer("OCMD")) {
                // The walk stops at a layer dictionary: the groups a membership dictionary names
                // are matched later through Contains in ChangeEndDocument.
                fFound.push_back(dict);
                return;
            }
        }
        GADictIterator it(dict);
        GName key("Type");
        GAObject value;
        while (it.Next(key, value)) {
            // In PDF these keys usually lead back up, to a parent node or to the page. Following
            // them would reach content outside the appearance and keep layers it does not use.
            if (key == GName("Parent") || key == GName("P")) continue;
            ScanObjects(value, seen, depth + 1);
        }
    }

    std::vector<GAObject>& fFound;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler{nullptr};
};

}  // namespace

GOVChangeOCFlatten::GOVChangeOCFlatten(int32_t flags) : fFlags(flags) {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(43));
    GetStrategy().AddTypes(GOTypeSet(44));
    GetStrategy().AddTypes(GOTypeSet(12));
    GetStrategy().AddTypes(GOTypeSet(51));
    // Sequences nested in other marked content are reached through the
    // contents of their containers.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1c01fc80u);
}

// fProperties and fUsed are not copied: a copy starts without a document and gets both from
// ChangeDocument.
GOVChangeOCFlatten::GOVChangeOCFlatten(const GOVChangeOCFlatten& other)
    : GOVDefaultChange(other), fFlags(other.fFlags), fFlagsMissing(other.fFlagsMissing) {}

void GOVChangeOCFlatten::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOCFlatten(2)); }

GOVisitorBase* GOVChangeOCFlatten::Clone() const {
    GOVChangeOCFlatten* clone = new GOVChangeOCFlatten(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOCFlatten::GetName(GString& out) const { GStringTable::GetString(494181, out); }
void GOVChangeOCFlatten::GetDescription(GString& out) const { GStringTable::GetString(494181, out); }

bool GOVChangeOCFlatten::IsReady(GString& message) {
    if (!fFlagsMissing && fFlags >= 0 && fFlags <= 2) return true;
    GStringTable::GetString(kGOVOCFlattenIncomplete, message);
    return false;
}

void GOVChangeOCFlatten::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fFlags); }

void GOVChangeOCFlatten::LoadParameters(const GOValueDict& stored) {
    fFlagsMissing = !GOVDocumentSupport::LoadLong(stored, 1, fFlags);
    UpdateParameters();
}

void GOVChangeOCFlatten::PublishParameters() { SetParameter(GBuffer("Flags"), GValue(fFlags)); }
void GOVChangeOCFlatten::UpdateParameters() { ReplaceParameter(GBuffer("Flags"), GValue(fFlags)); }

void GOVChangeOCFlatten::ApplyParameters() {
    const int32_t before = fFlags;
    GOVDocumentSupport::ReadParameter(*this, "Flags", fFlags);
    // Only a value that differs counts as supplied. After a failed load UpdateParameters has
    // published fFlags itself, so reading the same number back, say 2 over 2, proves nothing and
    // the fix stays refused.
    if (fFlags != before) fFlagsMissing = false;
}

void GOVChangeOCFlatten::SetUpMessages() { SetMessage(4310042); }

void GOVChangeOCFlatten::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    if (fFlags == 2) {
        // The steps run in list order: choose the hidden content, delete it, take that selection
        // off again, then this fix. Without the pop, this fix would meet the selection of the
        // hidden content in place of the one it was given.
        out.Append(new GOVSelectOptionalContent(GOVSelectOptionalContent::kInvisibleByDefault, 3));
        out.Append(new GOVDefaultRemove(0));
        out.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
    }
    GOVisitorBase::AppendExpansion(out);
}

int32_t GOVChangeOCFlatten::ChangeDocument(GODocument* document) {
    fUsed.clear();
    // Without optional content properties the pointer is null; AddUsed and ChangeEndDocument then
    // do nothing, while selected objects still lose their marking.
    fProperties = document ? document->GetOCProperties(false) : nullptr;
    return 0;
}

void GOVChangeOCFlatten::AddUsed(const GAObject& marking) {
    if (!fProperties || marking.GetType() != kGADict) return;
    GOOCGroupBase* entry = fProperties->GetGroupOrMemberDict(marking);
    if (entry && std::find(fUsed.begin(), fUsed.end(), entry) == fUsed.end()) fUsed.push_back(entry);
}

// Shared by annotations and XObjects, which both carry their layer in an "OC" entry. A selected
// object loses the entry whatever its type; for an unselected one the entry is only read.
int32_t GOVChangeOCFlatten::ChangeOCEntry(const GAObject& object, bool selected) {
    if (object.GetType() != kGADict) return 0;
    const GADict dict(object);
    if (!dict.Has(GOVOCFlattenOC())) return 0;
    if (!selected) {
        GAObject marking;
        dict.Get(marking, GOVOCFlattenOC());
        AddUsed(marking);
        return 0;
    }
    dict.Remove(GOVOCFlattenOC());
    return 3;
}

int32_t GOVChangeOCFlatten::ChangeAnnotation(GOAnnotation* object) {
    return object ? ChangeOCEntry(object->GetDict(), object->IsSelected()) : 0;
}

int32_t GOVChangeOCFlatten::ChangeXObjectResource(GOXObjectResource* object) {
    if (!object || object->GetObject().GetType() != kGAStream) return 0;
    GADict dict;
    GAStream(object->GetObject()).GetDict(dict);
    return ChangeOCEntry(dict, object->IsSelected());
}

// Called at the end of a sequence, when those nested in it are done. With A holding B and both
// selected, B's children first move into A, then A's children, these included, move into A's
// parent. With Flags 0 nothing is dissolved, nor noted here: the scan in ChangeEndDocument finds
// the layers of the sequences left standing.
int32_t GOVChangeOCFlatten::ChangeEndMarkedContainer(GOMarkedContainer* object) {
    if (!object || fFlags == 0 || !GOVOCFlattenIsOCTag(object->GetTag())) return 0;
    if (!object->IsSelected()) {
        GAObject properties;
        object->GetProperties(properties);
        AddUsed(properties);
        return 0;
    }
    GOContent* parent = object->GetParent();
    GOContent* content = object->GetContent();
    if (!parent || !content) return 0;
    // The children take the sequence's place, in their order.
    for (int32_t i = 0, n = content->GetCount(); i < n; ++i) content->GetAt(i)->SetFlags(2);
    parent->ReplaceByContents(object, content);
    return 3;
}

void GOVChangeOCFlatten::VisitAnnotation(GOAnnotation* object) {
    // The unselected object goes straight to the recording branch, past the base method. Its
    // result can be dropped because that branch returns 0 on every path.
    if (object && !object->IsSelected())
        ChangeAnnotation(object);
    else
        GOVDefaultChange::VisitAnnotation(object);
}

void GOVChangeOCFlatten::EndMarkedContainer(GOMarkedContainer* object) {
    if (object && !object->IsSelected())
        ChangeEndMarkedContainer(object);
    else
        GOVDefaultChange::EndMarkedContainer(object);
}

int32_t GOVChangeOCFlatten::ChangeEndDocument(GODocument* document) {
    if (!document || !fProperties) return 0;
    std::vector<GAObject> found;
    // The visit notes only the markings of annotations, XObjects and containers; clip sequences
    // and the layers named inside appearances are found by this pass.
    GOVOCFlattenUsedScan scan(found);
    for (int32_t i = 0; i < document->GetPageCount(); ++i) {
        GSharedObject<GOPage> page = document->GetPage(i);
        if (page) page->Accept(scan);
    }
    for (const GAObject& marking : found) AddUsed(marking);
    GTable<GOOCGroup*> groups;
    fProperties->GetGroups(groups);
    for (int32_t i = 0; i < groups.Count(); ++i) {
        GOOCGroup* group = groups[i];
        if (!group) continue;
        bool used = false;
        // Contains lets one entry keep several groups. With groups A, B and C, and fUsed holding A
        // and a membership dictionary over B, only C is removed.
        for (GOOCGroupBase* entry : fUsed)
            if (entry->Contains(group)) used = true;
        if (!used) fProperties->GetImp()->RemoveGroup(group);
    }
    fUsed.clear();
    return 0;
}
