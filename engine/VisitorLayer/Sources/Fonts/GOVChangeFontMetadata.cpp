/*
 * Brings the Metadata entries of a font's dictionaries into a form a reader can use directly. Fix
 * collects the dictionaries with Holders and lets Read judge one after the other, the decoded
 * packet coming back in a shared buffer. A broken entry is removed and a filtered one is written
 * anew from that buffer, while other states stay untouched.
 */
#include "GOVChangeFontMetadata.h"

#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOVFontMetadata.h"
#include "GOVRegistry.h"
#include "GTable.h"

namespace {
constexpr int32_t kGOVMetadataMendedMessage = 4310283;
}  // namespace

// The list of messages for fonts left alone is empty because Fix has no path that returns kLeft.
GOVChangeFontMetadata::GOVChangeFontMetadata() : GOVFontFix(kIdentity, kGOVMetadataMendedMessage, {}) {}

void GOVChangeFontMetadata::Register() { GOVRegistry::RegisterPrototype(new GOVChangeFontMetadata()); }

GOVisitorBase* GOVChangeFontMetadata::Clone() const { return new GOVChangeFontMetadata(*this); }

int32_t GOVChangeFontMetadata::Fix(GOFontResource* font, GOTextBase*, int32_t&) {
    std::vector<GADict> holders;
    GOVFontMetadata::Holders(font, holders);
    bool changed = false;
    GBuffer packet;
    for (const GADict& holder : holders) {
        const int32_t state = GOVFontMetadata::Read(holder, packet);
        if (state == GOVFontMetadata::kBroken) {
            holder.Remove(GName("Metadata"));
            changed = true;
        } else if (state == GOVFontMetadata::kFiltered) {
            const GADoc document = holder.GetDoc();
            GADict dict(document, kGADirect);
            dict.Put(GName("Type"), GAName(document, GBuffer("Metadata"), kGADirect));
            dict.Put(GName("Subtype"), GAName(document, GBuffer("XML"), kGADirect));
            // With no filters the stream holds the packet as plain bytes, which is the purpose of
            // the rewriting.
            const GTable<GAFilter> noFilters;
            holder.Put(GName("Metadata"), GAStream(document, dict, packet, noFilters, 0));
            changed = true;
        }
    }
    return changed ? kFixed : kUnchanged;
}
