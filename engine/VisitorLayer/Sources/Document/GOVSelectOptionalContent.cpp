#include "GOVSelectOptionalContent.h"

#include "GADict.h"
#include "GAStream.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOOCConfigDict.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

bool GOVSelectOptionalContent::SelectDocument(GODocument* object) {
    fDocument = object;
    fProperties = object ? object->GetOCProperties(false) : nullptr;
    fStates.RemoveAll();
    if (fProperties)
        if (GOOCConfigDict* config = fProperties->GetDefaultConfig()) config->GetGroupStates(fStates);
    // The document and its pages stay as the chain selected them.
    return object && object->IsSelected();
}

bool GOVSelectOptionalContent::SelectBeginPage(GOPage* object) {
    fHiddenContainers.clear();
    fHiddenDepth = 0;
    return object && object->IsSelected();
}

bool GOVSelectOptionalContent::IsHidden(const GAObject& marking) {
    if (fSelectType != kInvisibleByDefault || !fProperties || marking.GetType() != kGADict) return false;
    GOOCGroupBase* entry = fProperties->GetGroupOrMemberDict(marking);
    return entry && !entry->IsVisible(fStates);
}

bool GOVSelectOptionalContent::SelectBeginMarkedContainer(GOMarkedContainer* object) {
    bool hidden = fHiddenDepth > 0;
    if (!hidden && object && object->GetTag() == GBuffer("OC")) {
        GAObject properties;
        object->GetProperties(properties);
        hidden = IsHidden(properties);
    }
    fHiddenContainers.push_back(hidden);
    if (hidden) ++fHiddenDepth;
    return hidden;
}

bool GOVSelectOptionalContent::SelectEndMarkedContainer(GOMarkedContainer* object) {
    if (!fHiddenContainers.empty()) {
        if (fHiddenContainers.back()) --fHiddenDepth;
        fHiddenContainers.pop_back();
    }
    return GOVDefaultSelect::SelectEndMarkedContainer(object);
}

bool GOVSelectOptionalContent::SelectContentObject(GOContentObject* object) {
    return (object && fHiddenDepth > 0) || GOVDefaultSelect::SelectContentObject(object);
}

bool GOVSelectOptionalContent::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    GAObject marking;
    object->GetDict().Get(marking, GName("OC"));
    return IsHidden(marking);
}

bool GOVSelectOptionalContent::SelectXObject(GOXObject* object) {
    if (!object) return false;
    if (fHiddenDepth > 0) return true;
    GOXObjectResource* resource = object->GetResource();
    const GAStream stream = resource ? resource->GetStream() : GAStream();
    if (!stream.IsValid()) return false;
    GADict dict;
    stream.GetDict(dict);
    GAObject marking;
    dict.Get(marking, GName("OC"));
    return IsHidden(marking);
}
