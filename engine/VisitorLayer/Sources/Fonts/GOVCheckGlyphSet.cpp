/*
 * Checks the glyph list in a subset font's descriptor against the glyphs its embedded program
 * really has. Judge picks the path: a composite font goes to GOVJudgeCIDSet, which compares bits
 * with the CIDs that GOVProgramCIDs collects, and a Type 1 font goes to GOVJudgeCharSet, which
 * compares sets of names. Both get the verdict for an absent list from Judge, which derives it
 * from fAbsentSetsAllowed. The text plays no part, as the whole program is compared.
 */
#include "GOVCheckGlyphSet.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GFFont.h"
#include "GInStream.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"

namespace {

constexpr int32_t kGOVGlyphSetMessage = 4301069;
constexpr int32_t kGOVGlyphSetNotCheckableMessage = 4301070;
// CIDs run from 0 to 65535: a CIDSet needs no more bytes than this, and any
// bytes beyond cannot name a CID.
constexpr int64_t kGOVCIDSetBytes = 65536 / 8;

// The names of a CharSet string ("/A/B/C").
std::set<std::string> GOVCharSetNames(const GBuffer& text) {
    std::set<std::string> names;
    std::string name;
    bool inName = false;
    // The loop runs one step past the end and supplies a slash there, so that the last name is
    // stored too: "/A/B" gives A at the second slash and B at the added one.
    for (int32_t i = 0; i <= text.Length(); ++i) {
        const char c = i < text.Length() ? static_cast<char>(text[i]) : '/';
        if (c == '/' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (inName && !name.empty()) names.insert(name);
            name.clear();
            // Only a slash opens a name. A blank closes one without opening the next, so text
            // before the first slash or after a blank is dropped.
            inName = c == '/';
            continue;
        }
        if (inName) name.push_back(c);
    }
    names.erase(".notdef");
    return names;
}

// `absent`: the verdict on a font without a glyph set.
int32_t GOVJudgeCharSet(GOFontResource* font, const GADict& descriptor, int32_t absent) {
    GAObject value;
    descriptor.Get(value, GName("CharSet"));
    if (!descriptor.Has(GName("CharSet"))) return absent;
    // A CharSet that is there but is not a string fails even where an absent one is allowed.
    if (value.GetType() != kGAString) return GOVFontCheck::kHit;
    const GFFont& program = font->GetFont();
    if (program.IsEmpty()) return GOVFontCheck::kNotCheckable;
    std::set<std::string> glyphs;
    // Starts at 1 because glyph 0 is .notdef, which is not compared.
    for (int32_t g = 1; g < program.GetGlyphCount(); ++g) {
        const std::string name = program.GetGlyphName(static_cast<uint32_t>(g));
        // One glyph without a name is enough to give up, since it could not be looked for in the
        // CharSet.
        if (name.empty()) return GOVFontCheck::kNotCheckable;
        if (name != ".notdef") glyphs.insert(name);
    }
    GBuffer text;
    GAString(value).GetBytes(text);
    // ISO 19005-1 6.3.5 asks the CharSet to name the subset's glyphs: one it
    // leaves out fails, a name beyond the subset does not.
    const std::set<std::string> listed = GOVCharSetNames(text);
    // std::includes needs both ranges sorted, which std::set guarantees. With glyphs A and B, a
    // list of A, B and C passes and a list of A alone is a hit.
    return std::includes(listed.begin(), listed.end(), glyphs.begin(), glyphs.end()) ? GOVFontCheck::kPass
                                                                                      : GOVFontCheck::kHit;
}

// The CIDs the program has, with whether their glyph has an outline.
class GOVProgramCIDs : public GFEncodingComposite::CIDGIDProcessor {
public:
    explicit GOVProgramCIDs(const GFFont& program) : fProgram(program) {}
    void ProcessCID(uint32_t cid, uint32_t glyph) override {
        // Besides leaving out CID 0, this bounds the vectors: they grow to the highest CID seen,
        // at most 65536 entries.
        if (cid == 0 || cid >= 65536) return;
        if (present.size() <= cid) {
            present.resize(cid + 1, false);
            drawn.resize(cid + 1, false);
        }
        present[cid] = true;
        std::vector<GFPathOp> outline;
        // The outline itself is thrown away; only the result of GetOutline is kept, to excuse
        // undrawn glyphs from the CIDSet.
        drawn[cid] = fProgram.GetOutline(glyph, outline);
    }
    std::vector<bool> present;
    std::vector<bool> drawn;

private:
    const GFFont& fProgram;
};

int32_t GOVJudgeCIDSet(GOType0FontResource& font, const GADict& descriptor, GOVShownGlyphs& shown, int32_t absent) {
    GAStream set;
    // A CIDSet entry that does not give a stream is a hit; only a missing entry gets the verdict
    // for absent sets.
    if (!gofont::GetStreamOf(descriptor, "CIDSet", set)) return descriptor.Has(GName("CIDSet")) ? GOVFontCheck::kHit : absent;
    if (!GOVShownGlyphs::HasProgram(&font)) return GOVFontCheck::kNotCheckable;
    std::unique_ptr<GInStream> in(set.GetInStream(true));
    if (!in) return GOVFontCheck::kNotCheckable;
    GBuffer bits, chunk;
    while (bits.Length() < kGOVCIDSetBytes) {
        // Asks for no more than what is left of the 8192 bytes, so an overlong stream is not read
        // to its end.
        const int32_t n = in->Read(chunk, static_cast<int32_t>(kGOVCIDSetBytes - bits.Length()));
        if (n < 0) break;
        bits.Append(chunk.Data(), n);
    }
    // After a data error the bits may be incomplete, and comparing them could report CIDs that the
    // set does list.
    if (in->DataError() != 0) return GOVFontCheck::kNotCheckable;
    GOVProgramCIDs cids(font.GetFont());
    // Fills cids through ProcessCID, so it has to run before the comparison below.
    shown.Composite(&font).WalkCIDs(cids);
    const uint32_t limit = static_cast<uint32_t>(bits.Length()) * 8;
    for (uint32_t cid = 1; cid < 65536; ++cid) {
        // The high bit of each byte comes first: CID 10 is in byte 1 at shift 5. CIDs at or past
        // limit count as not listed, so a short set is read as if zeros followed.
        const bool bit = cid < limit && ((bits[static_cast<int32_t>(cid / 8)] >> (7 - cid % 8)) & 1) != 0;
        const bool present = cid < cids.present.size() && cids.present[cid];
        const bool drawn = cid < cids.drawn.size() && cids.drawn[cid];
        // The two directions differ: a listed CID must be present, but an unlisted one is a fault
        // only if its glyph is drawn.
        if ((bit && !present) || (!bit && drawn)) return GOVFontCheck::kHit;
    }
    return GOVFontCheck::kPass;
}

}  // namespace

GOVCheckGlyphSet::GOVCheckGlyphSet()
    : GOVFontCheck(kIdentity, kGOVGlyphSetMessage, kGOVGlyphSetNotCheckableMessage) {}

void GOVCheckGlyphSet::Register() { GOVRegistry::RegisterPrototype(new GOVCheckGlyphSet()); }

GOVisitorBase* GOVCheckGlyphSet::Clone() const { return new GOVCheckGlyphSet(*this); }

int32_t GOVCheckGlyphSet::Judge(GOFontResource* font, GOTextBase*) {
    if (!font || font->GetFontType() == GOFontResource::kType3) return kPass;
    const int32_t absent = fAbsentSetsAllowed ? kPass : kHit;
    GAStream file;
    if (!font->GetFontFileStream(file)) return kPass;
    try {
        if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) {
            GADict descendant, descriptor;
            if (!composite->GetDescendant(descendant)) return kPass;
            // The subset tag may be on the Type 0 font or on its descendant; either one makes it a
            // subset.
            if (!GOVFontFacts::IsSubset(font) && !GOVFontFacts::HasSubsetTag(descendant)) return kPass;
            // Without a descriptor there is no place for a glyph set, and this is a hit whatever
            // absent says.
            if (!gofont::GetDictOf(descendant, "FontDescriptor", descriptor)) return kHit;
            return GOVJudgeCIDSet(*composite, descriptor, Shown(), absent);
        }
        const int32_t type = font->GetFontType();
        // Simple fonts of other types, such as TrueType, pass here, as do fonts that are not
        // subsets.
        if ((type != GOFontResource::kType1 && type != GOFontResource::kMMType1) || !GOVFontFacts::IsSubset(font))
            return kPass;
        GADict descriptor;
        if (!gofont::GetDictOf(GADict(font->GetObject()), "FontDescriptor", descriptor)) return kHit;
        return GOVJudgeCharSet(font, descriptor, absent);
    } catch (const GException&) {
        return kNotCheckable;
    }
}
