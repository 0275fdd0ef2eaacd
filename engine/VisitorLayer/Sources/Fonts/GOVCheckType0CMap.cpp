/*
 * Judges the Encoding of a composite font in two ways, depending on whether it names a CMap or
 * holds one as a stream. A name is looked up in a table of predefined CMaps and its collection
 * compared with the CIDFont's. A stream must have a readable program, agree with it on the writing
 * mode, build on permitted CMaps and match the CIDFont's system info. The stored mode narrows
 * which names count as permitted, and the same test serves the font's own CMap and the ones it
 * uses.
 */
#include "GOVCheckType0CMap.h"

#include <cstring>

#include "GADict.h"
#include "GAStream.h"
#include "GAString.h"
#include "GFCMapCID.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOType0FontResource.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"

namespace {

constexpr int32_t kGOVCMapMessage = 4301066;
constexpr int32_t kGOVCMapNotCheckableMessage = 4301067;

// The search stops at the null that ends each list. Japan1 has 20 names and so fills all 21 places
// with its null; a further name there needs a larger array.
struct GOVPredefinedCMaps {
    const char* ordering;
    const char* names[21];
};

const GOVPredefinedCMaps kGOVPredefinedCMaps[] = {
    {"GB1",
     {"GB-EUC-H", "GB-EUC-V", "GBpc-EUC-H", "GBpc-EUC-V", "GBK-EUC-H", "GBK-EUC-V", "GBKp-EUC-H", "GBKp-EUC-V",
      "GBK2K-H", "GBK2K-V", "UniGB-UCS2-H", "UniGB-UCS2-V", "UniGB-UTF16-H", "UniGB-UTF16-V", nullptr}},
    {"CNS1",
     {"B5pc-H", "B5pc-V", "HKscs-B5-H", "HKscs-B5-V", "ETen-B5-H", "ETen-B5-V", "ETenms-B5-H", "ETenms-B5-V",
      "CNS-EUC-H", "CNS-EUC-V", "UniCNS-UCS2-H", "UniCNS-UCS2-V", "UniCNS-UTF16-H", "UniCNS-UTF16-V", nullptr}},
    {"Japan1",
     {"83pv-RKSJ-H", "90ms-RKSJ-H", "90ms-RKSJ-V", "90msp-RKSJ-H", "90msp-RKSJ-V", "90pv-RKSJ-H", "Add-RKSJ-H",
      "Add-RKSJ-V", "EUC-H", "EUC-V", "Ext-RKSJ-H", "Ext-RKSJ-V", "H", "V", "UniJIS-UCS2-H", "UniJIS-UCS2-V",
      "UniJIS-UCS2-HW-H", "UniJIS-UCS2-HW-V", "UniJIS-UTF16-H", "UniJIS-UTF16-V", nullptr}},
    {"Korea1",
     {"KSC-EUC-H", "KSC-EUC-V", "KSCms-UHC-H", "KSCms-UHC-V", "KSCms-UHC-HW-H", "KSCms-UHC-HW-V", "KSCpc-EUC-H",
      "UniKS-UCS2-H", "UniKS-UCS2-V", "UniKS-UTF16-H", "UniKS-UTF16-V", nullptr}},
    {"Identity", {"Identity-H", "Identity-V", nullptr}},
};

// On false both output strings are left as they were, which lets the caller fill them from another
// source.
bool GOVSystemInfo(const GADict& holder, std::string& registry, std::string& ordering) {
    GADict info;
    if (!gofont::GetDictOf(holder, "CIDSystemInfo", info)) return false;
    registry = GOVFontFacts::TextOf(info, "Registry");
    ordering = GOVFontFacts::TextOf(info, "Ordering");
    return true;
}

}  // namespace

GOVCheckType0CMap::GOVCheckType0CMap(int32_t mode)
    : GOVFontCheck(kIdentity, kGOVCMapMessage, kGOVCMapNotCheckableMessage), fMode(mode) {}

void GOVCheckType0CMap::Register() { GOVRegistry::RegisterPrototype(new GOVCheckType0CMap(1)); }

GOVisitorBase* GOVCheckType0CMap::Clone() const { return new GOVCheckType0CMap(*this); }

void GOVCheckType0CMap::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fMode); }

void GOVCheckType0CMap::LoadParameters(const GOValueDict& stored) { stored.GetLong(0, fMode); }

// Names are compared whole and with case. On false `ordering` is not touched.
bool GOVCheckType0CMap::IsPredefinedCMap(const std::string& name, std::string& ordering) {
    for (const GOVPredefinedCMaps& group : kGOVPredefinedCMaps) {
        for (const char* const* at = group.names; *at; ++at) {
            if (name == *at) {
                ordering = group.ordering;
                return true;
            }
        }
    }
    return false;
}

int32_t GOVCheckType0CMap::Judge(GOFontResource* font, GOTextBase*) {
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    if (!composite) return kPass;
    const GADict dict(font->GetObject());
    std::string name, ordering, registry;
    std::string cidRegistry, cidOrdering;
    GADict descendant;
    // Without a descendant or its CIDSystemInfo this is false, and every path below that compares
    // collections ends in a hit.
    const bool haveInfo = composite->GetDescendant(descendant) && GOVSystemInfo(descendant, cidRegistry, cidOrdering);
    // The CMaps PDF/A-1 lets a file name without embedding them (ISO 19005-1
    // 6.3.3.3); PDF/A-2 adds the other predefined ones (ISO 19005-2
    // 6.2.11.3.3).
    auto named = [&](const std::string& used) {
        std::string collection;
        return IsPredefinedCMap(used, collection) && (fMode != 2 || collection == "Identity");
    };
    if (gofont::GetName(dict, "Encoding", name)) {
        // Mode 2 refuses UniJIS-UTF16-H here, since its collection is Japan1; in other modes it
        // goes on to the comparison below.
        if (!named(name)) return kHit;
        IsPredefinedCMap(name, ordering);
        // The Identity CMaps pass before the system info is looked at, as they go with a CIDFont
        // of any collection.
        if (ordering == "Identity") return kPass;
        // UniJIS-UTF16-H needs a CIDFont of Adobe and Japan1; over one of Adobe and GB1 it is a
        // hit.
        return haveInfo && cidRegistry == "Adobe" && cidOrdering == ordering ? kPass : kHit;
    }
    GAStream stream;
    if (!gofont::GetStreamOf(dict, "Encoding", stream)) return kHit;
    const GFCMapCID& cmap = composite->GetCMap();
    // The writing mode, used name and system info below come from the parsed program, so this test
    // must precede them.
    if (!cmap.IsLoaded()) return kNotCheckable;
    GADict streamDict;
    stream.GetDict(streamDict);
    double wmode = 0;
    gofont::GetNumberOf(streamDict, "WMode", wmode);
    // A dictionary without WMode counts as 0, so a program with writing mode 1 is then a hit.
    if (static_cast<int32_t>(wmode) != cmap.GetWritingMode()) return kHit;
    // A CMap it uses: by the dictionary's UseCMap or the program's usecmap.
    GAObject use;
    streamDict.Get(use, GName("UseCMap"));
    // PDF/A-2 lets a CMap use none but a predefined one; under PDF/A-1 it may
    // use another embedded one, whose program then names that one.
    const bool embeddedParent = use.IsValid() && use.GetType() == kGAStream;
    // An absent or null UseCMap passes, a name is judged below, and a stream is accepted in mode 2
    // alone. Other object types are a hit.
    if (use.IsValid() && use.GetType() != kGANull && use.GetType() != kGAName && (fMode != 2 || !embeddedParent))
        return kHit;
    std::string used;
    if (gofont::GetName(streamDict, "UseCMap", used) && !named(used)) return kHit;
    used = cmap.GetUseCMapName();
    // The program's own usecmap is tested even when the dictionary has no UseCMap. With an
    // embedded parent it is exempt, because the name then belongs to that parent.
    if (!used.empty() && !embeddedParent && !named(used)) return kHit;
    // The stream dictionary's system info takes precedence; the program's is the fallback.
    if (!GOVSystemInfo(streamDict, registry, ordering)) {
        registry = cmap.GetRegistry();
        ordering = cmap.GetOrdering();
    }
    // Unlike for a named CMap, the registry need not be Adobe: a private one passes if the CIDFont
    // states the same pair.
    return haveInfo && registry == cidRegistry && ordering == cidOrdering ? kPass : kHit;
}
