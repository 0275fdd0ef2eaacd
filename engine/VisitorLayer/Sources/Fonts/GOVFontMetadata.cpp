/*
 * Finds the dictionaries of a font that may carry a Metadata entry and classifies the stream found
 * in one. Holders collects the dictionaries; Read then takes them one at a time and returns a
 * state along with the packet. The two share no state.
 */
#include "GOVFontMetadata.h"

#include <memory>

#include "GADict.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVShownGlyphs.h"
#include "GOXMPMetadata.h"
#include "GTable.h"

namespace {

// An unfiltered packet is as long as its bytes in the file; this bounds
// what a hostile Length can make us hold.
constexpr int64_t kGOVMetadataMaxBytes = 64 << 20;

// The dictionary, its descriptor and the descriptor's program.
void GOVAddHolders(const GADict& font, std::vector<GADict>& out) {
    out.push_back(font);
    GADict descriptor;
    if (!gofont::GetDictOf(font, "FontDescriptor", descriptor)) return;
    out.push_back(descriptor);
    GAStream program;
    if (gofont::GetFontFileOf(descriptor, program)) {
        GADict dict;
        // The program's stream dictionary is the holder here; the font data itself is not read.
        program.GetDict(dict);
        out.push_back(dict);
    }
}

}  // namespace

namespace GOVFontMetadata {

// A composite font yields its own dictionaries first, then those of its descendant, at most six in
// all.
void Holders(GOFontResource* font, std::vector<GADict>& out) {
    out.clear();
    if (!font) return;
    GOVAddHolders(GADict(font->GetObject()), out);
    GADict descendant;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font))
        if (composite->GetDescendant(descendant)) GOVAddHolders(descendant, out);
}

int32_t Read(const GADict& holder, GBuffer& packet) {
    packet = GBuffer();
    if (!holder.Has(GName("Metadata"))) return kNone;
    GAStream metadata;
    if (!gofont::GetStreamOf(holder, "Metadata", metadata)) return kBroken;
    GTable<GAFilter> filters;
    metadata.GetFilters(filters);
    std::unique_ptr<GInStream> in(metadata.GetInStream(true));
    // An unopened stream, a failed bounded read and an empty packet all count as broken.
    if (!in || !GOVShownGlyphs::ReadAtMost(*in, kGOVMetadataMaxBytes, packet) || packet.Length() == 0) return kBroken;
    // The packet keeps its bytes when parsing fails, so callers must go by the state.
    if (!GOXMPMetadata(packet).IsParsed()) return kBroken;
    return filters.Count() != 0 ? kFiltered : kSound;
}

}  // namespace GOVFontMetadata
