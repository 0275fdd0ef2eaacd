#include "GOVChangeDefaultColors.h"

#include "GADict.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOContainer.h"
#include "GOFormContent.h"
#include "GOPage.h"
#include "GOResourceManager.h"
#include "GOTypeSet.h"

GOVChangeDefaultColors::GOVChangeDefaultColors(GOColorSpaceResource* gray, GOColorSpaceResource* rgb,
                                               GOColorSpaceResource* cmyk)
    : fGray(gray), fRGB(rgb), fCMYK(cmyk) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    SetIdentityNumber(kIdentity);
}

int32_t GOVChangeDefaultColors::ChangeResources(GOResourceManager& resources) {
    int32_t result = 0;
    // Compared by object: the same space written again changes nothing.
    auto differs = [](GOColorSpaceResource* current, GOColorSpaceResource* wanted) {
        return !current || !current->GetObject().IsSameObject(wanted->GetObject());
    };
    if (fGray && differs(resources.GetDefaultGray(), fGray.Get())) {
        resources.SetDefaultGray(fGray.Get());
        result = 3;
    }
    if (fRGB && differs(resources.GetDefaultRGB(), fRGB.Get())) {
        resources.SetDefaultRGB(fRGB.Get());
        result = 3;
    }
    if (fCMYK && differs(resources.GetDefaultCMYK(), fCMYK.Get())) {
        resources.SetDefaultCMYK(fCMYK.Get());
        result = 3;
    }
    return result;
}

int32_t GOVChangeDefaultColors::ChangeBeginPage(GOPage* page) {
    GOResourceManager* resources = page ? page->GetResourceManager() : nullptr;
    if (!resources) return 0;
    GAObject own;
    page->GetDict().Get(own, GName("Resources"));
    // A page that inherits its resources gets its own copy of them first:
    // resources of its own replace the inherited ones as a whole.
    if (own.GetType() != kGADict && resources->GetParent())
        resources->ImportCategories(resources->GetParent()->GetResourceDict());
    const int32_t result = ChangeResources(*resources);
    if (result != 0 && own.GetType() != kGADict) {
        page->GetDict().Put(GName("Resources"), resources->GetResourceDict());
        resources->ClearModified();
    }
    return result;
}

int32_t GOVChangeDefaultColors::ChangeBeginFormContent(GOFormContent* content) {
    GOContainer* owner = content ? content->GetOwner() : nullptr;
    GOResourceManager* resources = owner ? owner->GetResourceManager() : nullptr;
    return resources ? ChangeResources(*resources) : 0;
}
