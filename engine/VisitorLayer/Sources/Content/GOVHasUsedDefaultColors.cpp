/*
 * Searches painted content for a colour space that matches a declared default. The visits to
 * paths, texts, shadings and images hand their spaces to Examine, which sends them through the
 * strategy to VisitColorSpaceResource. That method compares a uniform space with the resources in
 * force and follows the alternates of Separation and DeviceN spaces by recursion. The first match
 * sets fFound, which turns the later checks into early returns.
 */
#include "GOVHasUsedDefaultColors.h"

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOResourceManager.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOUniformColorSpace.h"

namespace {

// Alternates that lead back to their own space end the search here.
constexpr int32_t kDefaultColorsMaxAlternates = 32;

// The resources in force: the innermost form's, else the page's.
GOResourceManager* DefaultColorsResources() {
    const GTable<GOForm*>& forms = GOContext::FormStack();
    // A form on top of the stack decides alone: if its resource manager is null, the page's is not
    // tried and no default is found.
    if (!forms.IsEmpty() && forms[forms.Count() - 1]) return forms[forms.Count() - 1]->GetResourceManager();
    const GTable<GOPage*>& pages = GOContext::PageStack();
    if (!pages.IsEmpty() && pages[pages.Count() - 1]) return pages[pages.Count() - 1]->GetResourceManager();
    return nullptr;
}

}  // namespace

GOVHasUsedDefaultColors::GOVHasUsedDefaultColors() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent)); }

GOVHasUsedDefaultColors::~GOVHasUsedDefaultColors() = default;

void GOVHasUsedDefaultColors::Examine(GOColorSpaceResource* space) {
    // A null space ends here, so callers can pass on what a colour returns without checking it.
    if (space && !fFound) fStrategy.ProcessChild(space, *this);
}

void GOVHasUsedDefaultColors::VisitColorSpaceResource(GOColorSpaceResource* space) {
    if (!space || fFound) return;
    if (space->IsUniform()) {
        GOResourceManager* resources = DefaultColorsResources();
        GOColorSpaceResource* declared = nullptr;
        if (resources) {
            // The component count picks the one default that could apply: a three-component space
            // is compared with DefaultRGB only, and a count of 2 leaves nothing to compare with.
            switch (static_cast<GOUniformColorSpace*>(space)->GetComponentCount()) {
                case 1:
                    declared = resources->GetDefaultGray();
                    break;
                case 3:
                    declared = resources->GetDefaultRGB();
                    break;
                case 4:
                    declared = resources->GetDefaultCMYK();
                    break;
                default:
                    break;
            }
        }
        // The same object or merely the same colour space type counts as a match.
        if (declared && (declared == space || declared->GetColorSpaceType() == space->GetColorSpaceType())) {
            fFound = true;
            // The answer is known: the rest of the walk hands over no more
            // colour spaces.
            fStrategy.SetVisitsResources(false);
            fStrategy.SetSecondFlag(false);
        }
    }
    const int32_t type = space->GetColorSpaceType();
    // The casts to GOSpecialColorSpace below rest on this type check.
    if (fFound || (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN)) return;
    // The uniform test above runs before this limit, so up to 32 nested alternates are still
    // compared; the last one is not followed further.
    if (fAlternateDepth >= kDefaultColorsMaxAlternates) return;
    GOColorSpaceResource* alternate = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
    if (!alternate || alternate == space) return;
    ++fAlternateDepth;
    // The depth is restored on a throw too; otherwise each failed space would shorten the chain
    // allowed for later ones.
    try {
        alternate->Accept(*this);
    } catch (...) {
        --fAlternateDepth;
        throw;
    }
    --fAlternateDepth;
}

void GOVHasUsedDefaultColors::VisitPath(GOPath* path) {
    if (path) {
        Examine(path->GetFillColor().GetColorSpace());
        Examine(path->GetStrokeColor().GetColorSpace());
    }
    // The base visit runs even for a null path or after a match, so the default handling does not
    // depend on the search.
    GOVDefault::VisitPath(path);
}

void GOVHasUsedDefaultColors::VisitText(GOText* text) {
    if (text) {
        Examine(text->GetFillColor().GetColorSpace());
        Examine(text->GetStrokeColor().GetColorSpace());
    }
    GOVDefault::VisitText(text);
}

void GOVHasUsedDefaultColors::VisitShading(GOShading* shading) {
    if (shading) Examine(shading->GetColorSpace());
    GOVDefault::VisitShading(shading);
}

void GOVHasUsedDefaultColors::ExamineImage(GOImageInterface& image) { Examine(image.GetColorSpace()); }

void GOVHasUsedDefaultColors::VisitImage(GOImage* image) {
    if (image) ExamineImage(*image);
    GOVDefault::VisitImage(image);
}

void GOVHasUsedDefaultColors::VisitInlineImage(GOInlineImage* image) {
    if (image) ExamineImage(*image);
    GOVDefault::VisitInlineImage(image);
}
