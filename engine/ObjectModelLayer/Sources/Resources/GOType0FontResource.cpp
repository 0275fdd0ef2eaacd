/*
 * Reads a composite font from its dictionary and its first descendant font. A string is split into
 * codes, the CMap turns codes into CIDs, and CIDs lead to widths, vertical metrics and glyphs. The
 * CMap, the metrics, the ToUnicode map and the composite encoding are each built on first use and
 * then kept. Whatever changes the font's Encoding or releases its data must drop the kept parts
 * that depend on it.
 */
#include "GOType0FontResource.h"
#include "GBuffer.h"
#include "GAStream.h"
#include "GAString.h"

#include <algorithm>

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType0FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType0FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType0FontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitType0FontResource(this); });
}

#include "GAArray.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GOObjectFactory.h"

namespace {

// CID counts beyond this in one range entry are clipped (a hostile range
// costs nothing here, as ranges are kept as ranges).
bool GOType0Number(const GAArray& array, int32_t index, double& out) {
    GAObject v;
    array.Get(v, index);
    // Anything but a number is refused, and out is then left untouched.
    if (v.GetType() != kGANumber) return false;
    out = GANumber(v).GetValue();
    return true;
}

struct GOType0Entry {
    uint32_t first;
    uint32_t last;
    double values[3];
};

// Reads a "W" (n = 1) or "W2" (n = 3) array; stops at the first malformed entry.
void GOType0ReadMetricArray(const GAArray& array, int32_t n, std::vector<GOType0Entry>& out) {
    // An entry is either "first [v v ...]" or "first last v" (three values for W2). For example,
    // [1 [500 600] 10 20 700] gives CID 1 = 500, CID 2 = 600 and CIDs 10 to 20 = 700. Entries read
    // before a malformed one are kept.
    int32_t count = array.GetCount();
    for (int32_t i = 0; i + 1 < count;) {
        double first;
        // The upper bound keeps the conversion to uint32_t in range, and leaves room for adding
        // the item number below without wrapping.
        if (!GOType0Number(array, i, first) || first < 0 || first > 0xFFFFFFF) return;
        GAObject next;
        array.Get(next, i + 1);
        if (next.GetType() == kGAArray) {
            GAArray list(next);
            // Whole groups only: with n = 3, a list of 7 numbers gives 2 entries and the seventh
            // number is ignored.
            int32_t items = list.GetCount() / n;
            for (int32_t k = 0; k < items; ++k) {
                GOType0Entry e{static_cast<uint32_t>(first) + static_cast<uint32_t>(k), 0, {0, 0, 0}};
                e.last = e.first;
                for (int32_t j = 0; j < n; ++j) {
                    if (!GOType0Number(list, k * n + j, e.values[j])) return;
                }
                out.push_back(e);
            }
            i += 2;
        } else {
            double last;
            // Besides the order of the range, this checks that its n values are still inside the
            // array: i + 2 + n is the index just past them.
            if (!GOType0Number(array, i + 1, last) || last < first || last > 0xFFFFFFF || i + 2 + n > count) return;
            GOType0Entry e{static_cast<uint32_t>(first), static_cast<uint32_t>(last), {0, 0, 0}};
            for (int32_t j = 0; j < n; ++j) {
                if (!GOType0Number(array, i + 2 + j, e.values[j])) return;
            }
            out.push_back(e);
            i += 2 + n;
        }
    }
}

}  // namespace

GOObject* GOType0FontResource::Clone(GOCloneStrategy& strategy) const {
    auto* clone = new GOType0FontResource(*this);
    // The clone loads its own program.
    clone->fEncoding.reset();
    return FinishClone(clone, strategy);
}

bool GOType0FontResource::GetDescendant(GADict& out) const {
    GAArray descendants;
    // Only the first descendant is used. A missing or empty array, or a first element that is not
    // a dictionary, means there is none.
    if (!gofont::GetArrayOf(GADict(GetObject()), "DescendantFonts", descendants) || descendants.GetCount() < 1) {
        return false;
    }
    GAObject first;
    descendants.Get(first, 0);
    if (first.GetType() != kGADict) return false;
    out = GADict(first);
    return true;
}

bool GOType0FontResource::GetCIDSystemInfo(std::string& registry, std::string& ordering) const {
    registry.clear();
    ordering.clear();
    GADict descendant, info;
    if (!GetDescendant(descendant) || !gofont::GetDictOf(descendant, "CIDSystemInfo", info)) return false;
    // An entry that is not a string leaves its output empty, so the method can return true with
    // empty names. The length is passed along, so zero bytes do not cut the text short.
    const auto read = [&](const char* key, std::string& out) {
        GAObject value;
        info.Get(value, GName(key));
        if (value.GetType() != kGAString) return;
        GBuffer bytes;
        GAString(value).GetBytes(bytes);
        out.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    };
    read("Registry", registry);
    read("Ordering", ordering);
    return true;
}

// Answers 1 for CIDFontType0, 2 for CIDFontType2, and 0 when the descendant or a known subtype is
// lacking.
int32_t GOType0FontResource::GetDescendantKind() const {
    GADict descendant;
    std::string subtype;
    if (!GetDescendant(descendant) || !gofont::GetName(descendant, "Subtype", subtype)) return 0;
    if (subtype == "CIDFontType0") return 1;
    if (subtype == "CIDFontType2") return 2;
    return 0;
}

std::string GOType0FontResource::GetCMapName() const {
    const GADict font(GetObject());
    std::string name;
    // Encoding may be the name of a predefined CMap or an embedded stream; the stream's dictionary
    // then supplies the name.
    if (gofont::GetName(font, "Encoding", name)) return name;
    GAStream stream;
    if (gofont::GetStreamOf(font, "Encoding", stream)) {
        GADict dict;
        stream.GetDict(dict);
        if (gofont::GetName(dict, "CMapName", name)) return name;
    }
    return std::string();
}

bool GOType0FontResource::GetFontFileStream(GAStream& out) const {
    GADict descendant, descriptor;
    return GetDescendant(descendant) && gofont::GetDictOf(descendant, "FontDescriptor", descriptor) &&
           gofont::GetFontFileOf(descriptor, out);
}

const GFCMapCID& GOType0FontResource::GetCMap() const {
    if (!fCMapLoaded) {
        // Set before loading, so a CMap that cannot be loaded is tried only once and the empty one
        // is returned from then on.
        fCMapLoaded = true;
        GAObject encoding;
        GADict(GetObject()).Get(encoding, GName("Encoding"));
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) {
            // Loaded into a local first, so a failed load cannot leave a half-filled fCMap.
            GFCMapCID cmap;
            if (factory->GetCMap(encoding, cmap)) fCMap = cmap;
        }
    }
    return fCMap;
}

int32_t GOType0FontResource::GetWritingMode() const { return GetCMap().GetWritingMode(); }

// Changes the writing mode by swapping the last letter of a predefined CMap name: for mode 1,
// "Identity-H" becomes "Identity-V". An Encoding without the expected suffix makes it return false
// with the dictionary unchanged.
bool GOType0FontResource::SwitchPredefinedCMap(int32_t mode) {
    if (GetWritingMode() == mode) return true;
    const GADict font(GetObject());
    std::string name;
    const char* from = mode == 0 ? "-V" : "-H";
    if (!gofont::GetName(font, "Encoding", name) || name.size() < 2 || name.compare(name.size() - 2, 2, from) != 0)
        return false;
    name[name.size() - 1] = mode == 0 ? 'H' : 'V';
    font.Put(GName("Encoding"), GAName(font.GetDoc(), GBuffer(name.c_str()), kGADirect));
    // The kept CMap and the composite encoding built from it belong to the old name. Both must go
    // before GetWritingMode below, which loads the new CMap.
    fCMapLoaded = false;
    fCMap = GFCMapCID();
    fEncoding.reset();
    // Asks the newly loaded CMap, since a changed name does not prove that such a CMap was found.
    return GetWritingMode() == mode;
}

bool GOType0FontResource::MakeHorizontal() { return SwitchPredefinedCMap(0); }
bool GOType0FontResource::MakeVertical() { return SwitchPredefinedCMap(1); }

bool GOType0FontResource::GetCID(const GFCMapCID::Code& code, uint32_t& cid) const {
    return GetCMap().GetCID(code, cid);
}

void GOType0FontResource::ReleaseFontData() {
    // The metrics go back to their defaults, because ReadMetrics overwrites DW and DW2 only when
    // the font gives them, and appends to the range lists. Without clearing, a second read would
    // double the ranges.
    fMetricsRead = false;
    fDW = 1000;
    fDW2[0] = 880;
    fDW2[1] = -1000;
    fW.clear();
    fW2.clear();
    fWAscending = false;
    fToUnicodeLoaded = false;
    fToUnicode = GFCMapCID();
    fEncoding.reset();
    GOFontResource::ReleaseFontData();
}

void GOType0FontResource::ReadMetrics() const {
    if (fMetricsRead) return;
    fMetricsRead = true;
    GADict descendant;
    if (!GetDescendant(descendant)) return;
    gofont::GetNumberOf(descendant, "DW", fDW);
    GAArray dw2;
    // Both numbers must be readable before either default is replaced, so the pair stays
    // consistent.
    if (gofont::GetArrayOf(descendant, "DW2", dw2) && dw2.GetCount() == 2) {
        double vy, w1y;
        if (GOType0Number(dw2, 0, vy) && GOType0Number(dw2, 1, w1y)) {
            fDW2[0] = vy;
            fDW2[1] = w1y;
        }
    }
    std::vector<GOType0Entry> entries;
    GAArray w;
    if (gofont::GetArrayOf(descendant, "W", w)) GOType0ReadMetricArray(w, 1, entries);
    for (const auto& e : entries) fW.push_back({e.first, e.last, {e.values[0], 0, 0}});
    fWAscending = true;
    // Ranges 1-3 and 10-20 pass. Ranges 1-10 and 5-7 fail, as 5 is not above 10, and GetWidth then
    // searches one by one.
    for (size_t i = 1; i < fW.size() && fWAscending; ++i) fWAscending = fW[i].first > fW[i - 1].last;
    entries.clear();
    GAArray w2;
    if (gofont::GetArrayOf(descendant, "W2", w2)) GOType0ReadMetricArray(w2, 3, entries);
    for (const auto& e : entries) fW2.push_back({e.first, e.last, {e.values[0], e.values[1], e.values[2]}});
}

double GOType0FontResource::GetWidth(uint32_t cid) const {
    ReadMetrics();
    if (fWAscending) {
        // Ranges in increasing order without overlaps (as producers write
        // them): the one that may hold the CID is the last that starts at
        // or before it.
        auto after = std::upper_bound(fW.begin(), fW.end(), cid,
                                      [](uint32_t value, const MetricRange& r) { return value < r.first; });
        // With ranges 1-3 and 10-20, CID 15 finds 10-20 and takes its width. CID 5 finds 1-3,
        // which ends before it, and gets the default width. When no range starts at or before the
        // CID, there is no predecessor to look at.
        if (after != fW.begin() && cid <= (after - 1)->last) return (after - 1)->values[0];
        return fDW;
    }
    // When ranges overlap or are out of order, the first one in the array that holds the CID wins.
    for (const auto& r : fW) {
        if (cid >= r.first && cid <= r.last) return r.values[0];
    }
    return fDW;
}

void GOType0FontResource::GetVerticalMetrics(uint32_t cid, double& vx, double& vy, double& w1y) const {
    ReadMetrics();
    for (const auto& r : fW2) {
        if (cid >= r.first && cid <= r.last) {
            // W2 gives the vertical advance first and then the position vector, hence the order of
            // the indices.
            w1y = r.values[0];
            vx = r.values[1];
            vy = r.values[2];
            return;
        }
    }
    // Without a W2 entry the origin is centred over the glyph: a width of 1000 gives vx = 500,
    // while vy and the advance come from DW2.
    vx = GetWidth(cid) / 2;
    vy = fDW2[0];
    w1y = fDW2[1];
}

// Joins the font program, the CMap and the optional CIDToGIDMap stream into one encoding and keeps
// it. The reference is good until fEncoding is reset, as ReleaseFontData and SwitchPredefinedCMap
// do.
const GFEncodingComposite& GOType0FontResource::GetCompositeEncoding() {
    const GFFont& font = GetFont();
    if (fEncoding) return *fEncoding;
    GADict descendant;
    GAStream map;
    std::shared_ptr<GFEncodingComposite> encoding;
    // Only a stream supplies a table; in every other case the encoding is built without one.
    if (GetDescendant(descendant) && gofont::GetStreamOf(descendant, "CIDToGIDMap", map)) {
        GBuffer table;
        map.GetData(table);
        encoding = std::make_shared<GFEncodingComposite>(font, GetCMap(), table);
    } else {
        encoding = std::make_shared<GFEncodingComposite>(font, GetCMap());
    }
    std::string registry, ordering;
    if (GetCIDSystemInfo(registry, ordering)) encoding->SetCollection(registry, ordering);
    encoding->SetToUnicode(GetToUnicode());
    // Stored only once the collection and the ToUnicode map are set, so the kept encoding is
    // complete.
    fEncoding = encoding;
    return *fEncoding;
}

const GFCMapCID& GOType0FontResource::GetToUnicode() const {
    if (!fToUnicodeLoaded) {
        fToUnicodeLoaded = true;
        GAObject map;
        GADict(GetObject()).Get(map, GName("ToUnicode"));
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GFCMapCID cmap;
        // Unlike Encoding, ToUnicode is used only when it is a stream. In other cases the map
        // stays empty, and the flag set above prevents another try.
        if (factory && map.GetType() == kGAStream && factory->GetCMap(map, cmap)) fToUnicode = cmap;
    }
    return fToUnicode;
}

// Answers true as soon as one code cannot be shown, and also when the CMap, the font program or
// the decoding fails, so false means that every decoded code has a glyph.
bool GOType0FontResource::HasMissingGlyphs(const GBuffer& bytes) {
    if (!GetCMap().IsLoaded() || GetFont().IsEmpty()) return true;
    const GFEncodingComposite& encoding = GetCompositeEncoding();
    std::vector<GFCMapCID::Code> codes;
    if (!encoding.Decode(bytes, codes)) return true;
    for (const auto& code : codes) {
        uint32_t cid = 0;
        if (!encoding.GetCID(code, cid) || encoding.GetGlyph(cid) == 0) return true;
    }
    return false;
}
