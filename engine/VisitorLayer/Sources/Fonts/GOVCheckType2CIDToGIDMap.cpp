/*
 * Looks into the CIDFont below a composite TrueType font and decides by the form of its
 * CIDToGIDMap entry, without reading the map's contents. Fonts of other kinds, and composite fonts
 * whose descendant cannot be obtained, pass.
 */
#include "GOVCheckType2CIDToGIDMap.h"

#include <string>

#include "GADict.h"
#include "GAStream.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"

namespace {

constexpr int32_t kGOVCIDToGIDMapMessage = 4301068;

}  // namespace

GOVCheckType2CIDToGIDMap::GOVCheckType2CIDToGIDMap() : GOVFontCheck(kIdentity, kGOVCIDToGIDMapMessage, 0) {}

void GOVCheckType2CIDToGIDMap::Register() { GOVRegistry::RegisterPrototype(new GOVCheckType2CIDToGIDMap()); }

GOVisitorBase* GOVCheckType2CIDToGIDMap::Clone() const { return new GOVCheckType2CIDToGIDMap(*this); }

int32_t GOVCheckType2CIDToGIDMap::Judge(GOFontResource* font, GOTextBase*) {
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    if (!composite || !GOVFontFacts::IsOfType(font, GOVFontFacts::kCodeCompositeTrueType)) return kPass;
    GADict descendant;
    if (!composite->GetDescendant(descendant)) return kPass;
    std::string name;
    GAStream map;
    // A name settles the matter at once: Identity passes and other names are a hit. Otherwise the
    // entry must be a stream, so a missing one is a hit too.
    if (gofont::GetName(descendant, "CIDToGIDMap", name)) return name == "Identity" ? kPass : kHit;
    return gofont::GetStreamOf(descendant, "CIDToGIDMap", map) ? kPass : kHit;
}
