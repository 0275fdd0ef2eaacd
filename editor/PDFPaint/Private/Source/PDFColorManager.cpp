/*
 * Keeps a set of inks and a table of ink-value entries, and gives entries that are equal within a
 * tolerance one number, so that colours can be compared and queried by number. A lookup goes from
 * the values to grid cells, from the cells to candidate numbers, and then to a value-by-value
 * comparison. An ink's position indexes both the ink arrays and the values of an entry. The colour
 * space methods turn an entry back into PDF colour spaces through a shared cache. Reset empties
 * entries, cells, samplers and cache together, so numbers, spot positions and value pointers taken
 * before it no longer hold.
 */
#include "PDFColorManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "CodedError.h"
#include "InkSpaceCache.h"
#include "PDFObjectValues.h"
#include "GAArray.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "Parametrized.h"
#include "ApplicationFolders.h"
#include "Uni16Conversions.h"

namespace {

struct ProcessInk {
    const char* name;
    double cmyk[4];
    double rgb[3];
    double luminance;
};

// The order fixes ink positions 0 to 3, on which BlackClass, Lightness and the 0xF mask in
// GetSeparationSpaces rely.
constexpr ProcessInk kProcessInkTable[4] = {
    {"Cyan", {1, 0, 0, 0}, {0, 0.502, 0.765}, 0.38033},
    {"Magenta", {0, 1, 0, 0}, {0.761, 0, 0.529}, 0.28649},
    {"Yellow", {0, 0, 1, 0}, {1, 0.957, 0.071}, 0.87244},
    {"Black", {0, 0, 0, 1}, {0.012, 0.02, 0.031}, 0.01881},
};

// Cells of the interning grid: 2^-10 wide and centred on its multiples, so
// that the values paints use most (0, 1, −1, halves, quarters) lie far from
// a cell's edge and an equal value is found in the same cell.
constexpr double kCell = 1.0 / 1024;
// Past this many values near an edge the neighbouring cells are too many to
// look at; the table is then searched entry by entry.
constexpr int kMaxNearEdges = 8;

// Rounds to the nearest multiple of kCell and returns its index: 0.3 × 1024 + 0.5 = 307.7 gives
// 307. NaN gets a cell of its own, since it would pass both limit checks and must not reach the
// cast.
int64_t CellOf(double v) {
    if (std::isnan(v)) return std::numeric_limits<int64_t>::min();
    const double scaled = std::floor(v / kCell + 0.5);
    // Infinite and huge values are held inside the int64 range, because converting a double that
    // does not fit is undefined.
    constexpr double kLimit = 4.0e18;
    if (scaled > kLimit) return static_cast<int64_t>(kLimit);
    if (scaled < -kLimit) return static_cast<int64_t>(-kLimit);
    return static_cast<int64_t>(scaled);
}

// The neighbouring cell that holds values within the tolerance of v, or the
// cell of v itself when no neighbour does.
int64_t NeighbourCellOf(double v) {
    const int64_t own = CellOf(v);
    if (!std::isfinite(v)) return own;
    // The tolerance is far smaller than a cell (0.000001 against about 0.00098), so a value is
    // near one edge at most. 0.5/1024 lies on an edge and belongs to cell 1; less the tolerance it
    // falls into cell 0, its neighbour.
    const int64_t below = CellOf(v - PDFColorManager::kTolerance);
    const int64_t above = CellOf(v + PDFColorManager::kTolerance);
    return below != own ? below : above;
}

// A name's text: UTF-8 when the bytes are UTF-8, else the system code page.
KvelSys::Core::uni16string NameText(const GBuffer& bytes) {
    const std::string text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    KvelSys::Core::uni16string out;
    if (KvelSys::Core::Utf8ToUni16String(text, out)) return out;
    return AnsiStringToUni16(text);
}

}  // namespace

PDFColorManager::PDFColorManager() {
    // The process inks are written once; Reset leaves these slots as they are. Their type is set
    // from the start, so GetInkType does not look them up in a document.
    for (int i = 0; i < 4; ++i) {
        fNames[i] = GBuffer(kProcessInkTable[i].name);
        std::copy(kProcessInkTable[i].cmyk, kProcessInkTable[i].cmyk + 4, fCMYK[i]);
        std::copy(kProcessInkTable[i].rgb, kProcessInkTable[i].rgb + 3, fRGB[i]);
        fLuminance[i] = kProcessInkTable[i].luminance;
        fInkTypes[i] = kStandard;
    }
    Reset();
}

PDFColorManager::~PDFColorManager() = default;

// Stops at the ink count, because slots behind it can still hold names from before a Reset.
int32_t PDFColorManager::FindSeparation(const GBuffer& name) const {
    for (int32_t i = 0; i < fInkCount; ++i)
        if (fNames[i] == name) return i;
    return -1;
}

int32_t PDFColorManager::AddSeparation(const GBuffer& name, double c, double m, double y, double k) {
    if (fInkCount >= kMaxInks) throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    const int32_t i = fInkCount;
    fNames[i] = name;
    fCMYK[i][0] = c;
    fCMYK[i][1] = m;
    fCMYK[i][2] = y;
    fCMYK[i][3] = k;
    // Each ink multiplies the light that the others leave. Full black alone gives 0.12, 0.12, 0.13
    // and luminance 0.1211; no ink gives 1, 1, 1.
    const double r = (1 - c) * (1 - 0.24 * m) * (1 - 0.04 * y) * (1 - 0.88 * k);
    const double g = (1 - 0.44 * c) * (1 - m) * (1 - 0.11 * y) * (1 - 0.88 * k);
    const double b = (1 - 0.14 * c) * (1 - 0.65 * m) * (1 - y) * (1 - 0.87 * k);
    fRGB[i][0] = r;
    fRGB[i][1] = g;
    fRGB[i][2] = b;
    fLuminance[i] = 0.3 * r + 0.59 * g + 0.11 * b;
    // The slot may hold the type of an ink that stood here before a Reset; kUnknown makes
    // GetInkType look up the new name.
    fInkTypes[i] = kUnknown;
    fInkCount = i + 1;
    return i;
}

// The position is not checked, here or in GetRGB, GetCMYK and GetName: callers must keep it from 0
// to below the ink count.
double PDFColorManager::GetLuminance(int32_t position) const { return fLuminance[position]; }

void PDFColorManager::GetRGB(int32_t position, double& r, double& g, double& b) const {
    r = fRGB[position][0];
    g = fRGB[position][1];
    b = fRGB[position][2];
}

void PDFColorManager::GetCMYK(int32_t position, double& c, double& m, double& y, double& k) const {
    c = fCMYK[position][0];
    m = fCMYK[position][1];
    y = fCMYK[position][2];
    k = fCMYK[position][3];
}

GBuffer PDFColorManager::GetName(int32_t position) const { return fNames[position]; }

// Drops the previous dictionary and names, then follows the path step by step and returns quietly
// where an object is missing or of the wrong type. Types that GetInkType has already settled are
// kept, so this has to run before the first question about a spot ink.
void PDFColorManager::ReadInkTypes(const GADoc& document) {
    fInkTypesDict = GADict(document, 0);
    fInkTypeNamesRead = false;
    fInkTypeNames.clear();
    GADict catalog;
    document.GetCatalog(catalog);
    const GAObject pieceInfo = ValueOf(catalog, "PieceInfo");
    if (!IsDictObject(pieceInfo)) return;
    const GAObject inPDF = ValueOf(GADict(pieceInfo), "inPDF");
    if (!IsDictObject(inPDF)) return;
    const GAObject inks = ValueOf(GADict(inPDF), "Inks");
    if (!IsArrayObject(inks)) return;
    const GAArray array(inks);
    // In a DeviceN colour space array the attributes are the fifth element, after the family, the
    // names, the alternate space and the tint transform.
    if (array.GetCount() <= 4) return;
    GAObject attributes;
    array.Get(attributes, 4);
    if (!IsDictObject(attributes)) return;
    const GAObject types = ValueOf(GADict(attributes), "inpd:InkTypes");
    if (IsDictObject(types)) fInkTypesDict = GADict(types);
}

// Settles a type on first request and remembers it. An ink that is not listed, or is listed with a
// value other than the three names below, is kStandard.
int32_t PDFColorManager::GetInkType(int32_t position) {
    if (fInkTypes[position] != kUnknown) return fInkTypes[position];
    if (!fInkTypeNamesRead) {
        // Read once: a dictionary of many names is walked once, not per ink.
        fInkTypeNamesRead = true;
        if (fInkTypesDict.IsValid()) {
            // Two keys that give the same text share one slot, and emplace keeps the one met
            // first.
            GADictIterator keys(fInkTypesDict);
            GName key("");
            while (keys.NextKey(key)) fInkTypeNames.emplace(NameText(key.GetText()), key.GetText());
        }
    }
    int32_t type = kStandard;
    const auto found = fInkTypeNames.find(NameText(fNames[position]));
    if (found != fInkTypeNames.end()) {
        GAObject value;
        // Looked up by the key's own bytes, which may be encoded differently from the ink's name
        // that matched it as text.
        fInkTypesDict.Get(value, GName(found->second));
        const GAName name(value);  // a value that is no name raises the object layer's error
        if (name.Equals("Opaque"))
            type = kOpaque;
        else if (name.Equals("Technical"))
            type = kTechnical;
        else if (name.Equals("Varnish"))
            type = kVarnish;
    }
    // Not reached when the value raised an error: the type then stays kUnknown and the next call
    // looks again.
    fInkTypes[position] = type;
    return type;
}

void PDFColorManager::Reset() {
    fSamplers.Clear();
    fInkCount = 4;
    if (!fSpaces) fSpaces.reset(new InkSpaceCache);
    fSpaces->Clear();
    fEntries.clear();
    fCells.clear();
    // Entry 0 is filed under its own cell as InternEntry would do it, so a later entry of zeros is
    // found and gets number 0.
    std::unique_ptr<PDFInkEntry> none(new PDFInkEntry(0.0));
    none->number = 0;
    std::vector<CellKey> keys;
    CellsOf(*none, keys);
    fCells[keys.front()].push_back(0);
    fEntries.push_back(std::move(none));
}

// A missing list or parameter brings back 0.85; the previous threshold is not kept.
void PDFColorManager::ParametersChanged(KvelSys::ParameterList* list) {
    constexpr uint32_t kBlackThreshold = KvelSys::Core::FourCharCode("blck");
    fBlackThreshold = (list != nullptr && list->Has(kBlackThreshold)) ? list->Get<float>(kBlackThreshold) : 0.85f;
}

// The negated comparison makes a NaN difference count as unequal, so an entry holding NaN or
// infinity does not equal even itself. All 64 values take part, also those past the ink count.
bool PDFColorManager::Equal(const PDFInkEntry& a, const PDFInkEntry& b) {
    for (int i = 0; i < PDFInkEntry::kValues; ++i)
        if (!(std::fabs(a.values[i] - b.values[i]) <= kTolerance)) return false;
    return true;
}

// The entry's own cells first; then, for each value near a cell's edge, the
// keys with that value moved into the neighbouring cell. An empty list asks
// for a search of the whole table.
void PDFColorManager::CellsOf(const PDFInkEntry& entry, std::vector<CellKey>& keys) const {
    CellKey own(PDFInkEntry::kValues);
    std::vector<int> near;
    for (int i = 0; i < PDFInkEntry::kValues; ++i) {
        own[i] = CellOf(entry.values[i]);
        if (NeighbourCellOf(entry.values[i]) != own[i]) near.push_back(i);
    }
    // The own cell always stands first, and entries are filed under that key alone; the moved keys
    // serve only for searching. With too many near values it is the sole key, and FindEqual scans
    // the table instead.
    keys.assign(1, own);
    if (static_cast<int>(near.size()) > kMaxNearEdges) return;
    for (int i : near) {
        // Each near value doubles the list: two give 4 keys, the limit of 8 gives 256. The count
        // is taken beforehand because the loop appends to the list it reads.
        const size_t count = keys.size();
        for (size_t k = 0; k < count; ++k) {
            CellKey moved = keys[k];
            moved[i] = NeighbourCellOf(entry.values[i]);
            keys.push_back(std::move(moved));
        }
    }
}

// Equality within a tolerance is not transitive: of 0, 0.0000008 and 0.0000016 the middle one
// equals both others, which differ from each other. Both searches therefore settle on the lowest
// matching number.
int32_t PDFColorManager::FindEqual(const PDFInkEntry& entry) const {
    std::vector<CellKey> keys;
    CellsOf(entry, keys);
    int32_t best = -1;
    int nearCount = 0;
    for (int i = 0; i < PDFInkEntry::kValues; ++i)
        if (NeighbourCellOf(entry.values[i]) != CellOf(entry.values[i])) ++nearCount;
    if (nearCount > kMaxNearEdges) {
        // Entries lie in number order, so the first match is the lowest.
        for (const auto& existing : fEntries)
            if (Equal(*existing, entry)) return existing->number;
        return -1;
    }
    // Cells are not visited in number order, hence the test against the best so far. Sharing a
    // cell proves nothing yet, as a cell is nearly a thousand times wider than the tolerance.
    for (const CellKey& key : keys) {
        const auto found = fCells.find(key);
        if (found == fCells.end()) continue;
        for (int32_t number : found->second)
            if ((best < 0 || number < best) && Equal(*fEntries[number], entry)) best = number;
    }
    return best;
}

int32_t PDFColorManager::InternEntry(std::unique_ptr<PDFInkEntry> entry) {
    if (!entry) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    const int32_t existing = FindEqual(*entry);
    if (existing >= 0) return existing;
    // A number is the entry's index in fEntries, so entries can only be appended, never removed
    // singly or reordered.
    const int32_t number = static_cast<int32_t>(fEntries.size());
    entry->number = number;
    std::vector<CellKey> keys;
    CellsOf(*entry, keys);
    try {
        fCells[keys.front()].push_back(number);
        fEntries.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        // If the number was filed but the entry not stored, the number is taken out again;
        // otherwise FindEqual would index past the end of fEntries. The test of back() covers a
        // failure before the filing.
        auto cell = fCells.find(keys.front());
        if (cell != fCells.end() && !cell->second.empty() && cell->second.back() == number) cell->second.pop_back();
        throw PDFPaintError(PDFPaintError::kOutOfMemory);
    }
    return number;
}

int32_t PDFColorManager::InternValues(const double* values) {
    std::unique_ptr<PDFInkEntry> entry(new (std::nothrow) PDFInkEntry(0.0));
    if (!entry) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    // The array must hold at least fInkCount values. A spot ink that joins later finds 0 at its
    // position in this entry.
    std::copy(values, values + fInkCount, entry->values);
    return InternEntry(std::move(entry));
}

// Changes a copy, because the stored entry is shared by all holders of its number. {−1, 0.4, 0, 0}
// becomes {0, 0.4, 0, 0}.
int32_t PDFColorManager::PaintedEntry(int32_t number) {
    std::unique_ptr<PDFInkEntry> entry(new (std::nothrow) PDFInkEntry(Entry(number)));
    if (!entry) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    for (double& v : entry->values)
        if (v < 0) v = 0;
    return InternEntry(std::move(entry));
}

// All 64 positions are filled, so inks added later are unpainted in this entry too.
int32_t PDFColorManager::UnpaintedEntry() {
    std::unique_ptr<PDFInkEntry> entry(new (std::nothrow) PDFInkEntry(-1.0));
    if (!entry) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    return InternEntry(std::move(entry));
}

// The reference survives the adding of entries, since each has its own allocation.
const PDFInkEntry& PDFColorManager::Entry(int32_t number) const {
    if (number < 0 || number >= static_cast<int32_t>(fEntries.size()))
        throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    return *fEntries[number];
}

double PDFColorManager::GetInkValue(int32_t number, int32_t position) const {
    if (position < 0 || position >= fInkCount) throw PDFPaintError(PDFPaintError::kIndexOutOfBounds);
    return Entry(number).values[position];
}

void PDFColorManager::GetProcessValues(int32_t number, double& c, double& m, double& y, double& k) const {
    const double* v = Entry(number).values;
    c = v[0];
    m = v[1];
    y = v[2];
    k = v[3];
}

const double* PDFColorManager::GetEntryValues(int32_t number) const { return Entry(number).values; }

int32_t PDFColorManager::CountPaintedInks(int32_t number) const {
    const double* v = Entry(number).values;
    // −1 is not above 0, so IsBlank is true for entry 0 and equally for an entry with every ink
    // unpainted.
    return static_cast<int32_t>(std::count_if(v, v + fInkCount, [](double x) { return x > 0; }));
}

bool PDFColorManager::IsBlank(int32_t number) const { return CountPaintedInks(number) == 0; }

bool PDFColorManager::HasUnpaintedInks(int32_t number) const {
    const double* v = Entry(number).values;
    return std::any_of(v, v + fInkCount, [](double x) { return x == -1; });
}

// Unpainted takes part as −1: it lies 1 away from amount 0 and 2 away from full ink.
double PDFColorManager::MaxInkDifference(int32_t first, int32_t second) const {
    const double* a = Entry(first).values;
    const double* b = Entry(second).values;
    double most = 0;
    for (int32_t i = 0; i < fInkCount; ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
}

double PDFColorManager::MaxMappedDifference(const double* firstComponents, const double* secondComponents,
                                            int32_t first, int32_t second) const {
    const double* a = Entry(first).values;
    const double* b = Entry(second).values;
    // A map value counts components from 1: 2 reads components[1], while 0 and −1 read as 0. The
    // arrays must reach as far as the largest map value.
    auto mapped = [](const double* components, double map) {
        return map > 0 ? components[static_cast<int64_t>(map) - 1] : 0.0;
    };
    double most = 0;
    for (int32_t i = 0; i < fInkCount; ++i)
        most = std::max(most, std::fabs(mapped(firstComponents, a[i]) - mapped(secondComponents, b[i])));
    return most;
}

int32_t PDFColorManager::BlackClass(int32_t number) const {
    const double* v = Entry(number).values;
    // The threshold is a float parameter: compared at its precision, black
    // set to the threshold's own value is black.
    if (static_cast<float>(v[3]) < fBlackThreshold) return 0;
    // Tested before the loop, which would answer 2 for it.
    if (v[0] == 1 && v[1] == 1 && v[2] == 1 && v[3] == 1) return 4;
    bool someZero = false;
    // Looks at all 64 values. Full black with 0 elsewhere gives 1, with 0.2 of any other ink 2,
    // and with −1 everywhere else 3; a single 0 among the −1s already gives 1.
    for (int i = 0; i < PDFInkEntry::kValues; ++i) {
        if (i == 3) continue;
        if (v[i] > 0) return 2;
        if (v[i] == 0) someZero = true;
    }
    return someZero ? 1 : 3;
}

double PDFColorManager::Lightness(const double* values) const {
    double cmyk[4] = {values[0], values[1], values[2], values[3]};
    for (int32_t i = 4; i < fInkCount; ++i)
        if (values[i] > 0)
            for (int j = 0; j < 4; ++j) cmyk[j] += values[i] * fCMYK[i][j];
    // −1 becomes no ink and a sum above 1 full ink. Without this both factors below could turn
    // negative and multiply to a light result.
    for (double& v : cmyk) v = std::min(1.0, std::max(0.0, v));
    // Cyan 1 with black 0.5 gives (1 − 0.3) × 0.5 = 0.35.
    const double light = (1 - (0.3 * cmyk[0] + 0.59 * cmyk[1] + 0.11 * cmyk[2])) * (1 - cmyk[3]);
    return std::min(1.0, std::max(0.0, light));
}

GAObject PDFColorManager::GetColorSpace(const GADoc& document, int32_t number, int32_t& family, bool allProcess) {
    const double* v = Entry(number).values;
    bool spot = false;
    for (int32_t i = 4; i < fInkCount; ++i) spot = spot || v[i] > 0;
    // With allProcess, {1, 0, 0, 0} goes to the cache for a space of its own; without it the same
    // entry answers DeviceCMYK.
    const bool process = !allProcess || (v[0] > 0 && v[1] > 0 && v[2] > 0 && v[3] > 0);
    if (!spot && process) {
        family = kFamilyDeviceCMYK;
        return GAName(document, GBuffer("DeviceCMYK"), kGADirect);
    }
    return fSpaces->SpaceFor(*this, document, v, family);
}

bool PDFColorManager::GetSeparationSpaces(const GADoc& document, int32_t number, std::vector<GAObject>& spaces,
                                          std::vector<int32_t>& families) {
    spaces.clear();
    families.clear();
    const double* v = Entry(number).values;
    const uint64_t used = InkSpaceCache::UsedInks(v, fInkCount);
    const bool overprint = InkSpaceCache::IsOverprint(v, fInkCount);
    // Under overprint the process inks are not bundled, as DeviceCMYK would name all four. Cyan,
    // magenta and position 5 give used = 0x23: normally process is 0x3 and alone 0x20, two spaces;
    // under overprint there are three.
    const uint64_t process = overprint ? 0 : (used & 0xF);
    const uint64_t alone = used & ~process;
    std::vector<GAObject> made;
    std::vector<int32_t> madeFamilies;
    if (process != 0 || used == 0) {
        made.push_back(GAName(document, GBuffer("DeviceCMYK"), kGADirect));
        madeFamilies.push_back(kFamilyDeviceCMYK);
    }
    if (used != 0) {
        for (int32_t ink = 0; ink < fInkCount; ++ink) {
            if (!(alone & (uint64_t(1) << ink))) continue;
            // Only which ink is used matters for the space, so 1 stands in for the entry's amount.
            double single[PDFInkEntry::kValues] = {};
            single[ink] = 1;
            int32_t family = 0;
            made.push_back(fSpaces->SpaceFor(*this, document, single, family));
            madeFamilies.push_back(family);
        }
    }
    // Nothing is handed out after a failure.
    spaces.swap(made);
    families.swap(madeFamilies);
    return spaces.size() > 1;
}

bool PDFColorManager::GetDeviceNSpaces(const GADoc& document, int32_t number, std::vector<GAObject>& spaces,
                                       std::vector<int32_t>& families) {
    spaces.clear();
    families.clear();
    const double* v = Entry(number).values;
    const uint64_t used = InkSpaceCache::UsedInks(v, fInkCount);
    const bool overprint = InkSpaceCache::IsOverprint(v, fInkCount);
    std::vector<GAObject> made;
    std::vector<int32_t> madeFamilies;
    double group[PDFInkEntry::kValues];
    int32_t inGroup = 0;
    auto close = [&]() {
        int32_t family = 0;
        made.push_back(fSpaces->SpaceFor(*this, document, group, family));
        madeFamilies.push_back(family);
        inGroup = 0;
    };
    for (int32_t ink = 0; ink < fInkCount; ++ink) {
        if (!(used & (uint64_t(1) << ink))) continue;
        // Refilled at a group's first ink, so nothing of the previous group remains. The −1 keeps
        // the overprint property in each group's values.
        if (inGroup == 0)
            for (double& g : group) g = overprint ? -1 : 0;
        // The value is the ink's component number in its space, not its amount. Ten used inks make
        // groups of 8 and 2; no used ink makes no space at all, unlike in GetSeparationSpaces.
        group[ink] = ++inGroup;
        if (inGroup == kMaxSpaceInks) close();
    }
    if (inGroup > 0) close();
    spaces.swap(made);
    families.swap(madeFamilies);
    return spaces.size() > 1;
}
