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
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"
#include "GOXMPMetadata.h"

namespace {

constexpr int32_t kGOVMetadataMessage = 4301073;
// An unfiltered packet is as long as its bytes in the file; this bounds
// what a hostile Length can make us hold.
constexpr int64_t kGOVMetadataMaxBytes = 64 << 20;

bool GOVMetadataSound(const GADict& holder) {
    GAStream metadata;
    if (!holder.Has(GName("Metadata"))) return true;
    if (!gofont::GetStreamOf(holder, "Metadata", metadata)) return false;
    GTable<GAFilter> filters;
    metadata.GetFilters(filters);
    if (filters.Count() != 0) return false;
    std::unique_ptr<GInStream> in(metadata.GetInStream(true));
    GBuffer packet;
    if (!in || !GOVShownGlyphs::ReadAtMost(*in, kGOVMetadataMaxBytes, packet) || packet.Length() == 0) return false;
    return GOXMPMetadata(packet).IsParsed();
}

// The dictionary, its descriptor and the descriptor's program.
void GOVAddHolders(const GADict& font, std::vector<GADict>& out) {
    out.push_back(font);
    GADict descriptor;
    if (!gofont::GetDictOf(font, "FontDescriptor", descriptor)) return;
    out.push_back(descriptor);
    GAStream program;
    if (gofont::GetFontFileOf(descriptor, program)) {
        GADict dict;
        program.GetDict(dict);
        out.push_back(dict);
    }
}

}  // namespace

GOVCheckFontMetadata::GOVCheckFontMetadata() : GOVFontCheck(kIdentity, kGOVMetadataMessage, 0) {}

void GOVCheckFontMetadata::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontMetadata()); }

GOVisitorBase* GOVCheckFontMetadata::Clone() const { return new GOVCheckFontMetadata(*this); }

int32_t GOVCheckFontMetadata::Judge(GOFontResource* font, GOTextBase*) {
    if (!font) return kPass;
    std::vector<GADict> holders;
    GOVAddHolders(GADict(font->GetObject()), holders);
    GADict descendant;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font))
        if (composite->GetDescendant(descendant)) GOVAddHolders(descendant, holders);
    for (const GADict& holder : holders)
        if (!GOVMetadataSound(holder)) return kHit;
    return kPass;
}
