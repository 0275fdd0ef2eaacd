/*
 * Gathers the dictionaries of a font that can carry metadata and reads the metadata of each in
 * turn. The first one found unsound settles the result, so the rest are not read. Nothing is kept
 * between fonts.
 */
#include "GOVCheckFontMetadata.h"

#include <memory>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GAFilter.h"
#include "GTable.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontMetadata.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GOXMPMetadata.h"

namespace {
constexpr int32_t kGOVMetadataMessage = 4301073;
}  // namespace

GOVCheckFontMetadata::GOVCheckFontMetadata() : GOVFontCheck(kIdentity, kGOVMetadataMessage, 0) {}

void GOVCheckFontMetadata::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontMetadata()); }

GOVisitorBase* GOVCheckFontMetadata::Clone() const { return new GOVCheckFontMetadata(*this); }

int32_t GOVCheckFontMetadata::Judge(GOFontResource* font, GOTextBase*) {
    if (!font) return kPass;
    std::vector<GADict> holders;
    GOVFontMetadata::Holders(font, holders);
    // Read needs a place for the packet, but only the state it returns counts here.
    GBuffer packet;
    for (const GADict& holder : holders) {
        const int32_t state = GOVFontMetadata::Read(holder, packet);
        // Metadata is optional: a holder without any passes just like a sound one.
        if (state != GOVFontMetadata::kNone && state != GOVFontMetadata::kSound) return kHit;
    }
    return kPass;
}
