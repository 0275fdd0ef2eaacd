/*
 * Supplies the default behaviour of the data base that the trapping code asks about fills, inks,
 * paints and elements. Many of the answers are constants or do nothing, and unnamed parameters
 * play no part in the result. Some are built on other calls, such as the two lightness queries on
 * Lightness and HasInkAbove on InkCount, so a change in those shows through here. Outputs that a
 * caller may read are still set, even where there is nothing to report. The element functions at
 * the end walk a linked list owned by the caller.
 */
#include "TDataBase.h"

#include "TException.h"

namespace Trapper {

TDataBase::TDataBase(std::shared_ptr<TUIInterface> ui) : fUI(std::move(ui)) {
    // The member is tested rather than the parameter, which is empty after the move. An object
    // without a user interface is thus never completed.
    if (!fUI) ADT_THROW_ACCESS();
}

TDataBase::~TDataBase() = default;

void TDataBase::ReleaseGraph(GeoMapper::TGraph* graph) {
    // The cached graph is spared because it stays in use through GetCachedGraph; any other graph
    // is deleted and must not be used afterwards. Null is allowed.
    if (graph && graph != GetCachedGraph()) delete graph;
}

void TDataBase::BeginTraps(int32_t) {}
void TDataBase::BeginFill(TFillRef) {}
void TDataBase::TagElements(GeoMapper::TGraph*, int32_t) {}
void TDataBase::EndFill() {}
void TDataBase::EndTraps(const TEngineParameters&) {}
GeoMapper::TProgress* TDataBase::GetProgress() { return nullptr; }
void TDataBase::SetProgressWeight(GeoMapper::TProgress*, double) {}
bool TDataBase::PoolEdge(const TCollapsion&) { return false; }
bool TDataBase::ReservedA() { return false; }
// Compares instead of subtracting, because an unsigned difference wraps: 0 - 4294967295 would be
// 1, while this gives -1.
int32_t TDataBase::CompareKeys(uint32_t a, uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

bool TDataBase::EqualElementAttributes(const GeoMapper::TElementAttribute* a, const GeoMapper::TElementAttribute* b) {
    // Also settles the case of two nulls, so the next line only meets a single null, which counts
    // as unequal.
    if (a == b) return true;
    if (!a || !b) return false;
    return a->IsEqual(b);
}

bool TDataBase::HasRole(TFillRef, int32_t) { return false; }
bool TDataBase::IsIgnored(TFillRef) { return false; }
bool TDataBase::MergesWithItself(TFillRef) { return true; }
bool TDataBase::SameImage(TFillRef, TFillRef) { return false; }
bool TDataBase::ReportNoAction(TFillRef, TFillRef, const TCollapsionList*) { return true; }
bool TDataBase::SameFill(TFillRef a, TFillRef b) { return a == b; }
double TDataBase::AdjustIntensity(double intensity, const void*, const void*) { return intensity; }
// Decided by identity alone: two different fills count as each having an ink of their own,
// whatever their inks are.
bool TDataBase::EachHasOwnInk(TFillRef a, TFillRef b, double) { return a != b; }

int32_t TDataBase::CountPossiblyStrongerInks(TFillRef, TFillRef, int32_t* countA, double, int32_t* countNeither) {
    // Both counters are optional, and are zeroed so that the caller does not read stale values.
    if (countA) *countA = 0;
    if (countNeither) *countNeither = 0;
    return 0;
}

bool TDataBase::HaveCommonInk(TFillRef, TFillRef, double, TSample, TSample, int32_t, int32_t, int32_t, int32_t) {
    return false;
}

bool TDataBase::EachHasOwnInkAt(TFillRef a, TFillRef b, double, TSample, TSample) { return a != b; }
// The threshold is not applied, so a single ink of any strength is enough.
bool TDataBase::HasInkAbove(TFillRef fill, TSample, double) { return InkCount(fill) > 0; }
bool TDataBase::IsImage(TFillRef) { return false; }
bool TDataBase::HasOpaqueInkAbove(TFillRef, double) { return false; }
// Kind 0 selects every fill; any other kind selects none here.
bool TDataBase::MatchesSelector(TFillRef, const TFillSelector& selector) { return selector.kind == 0; }
int32_t TDataBase::PullbackInk(TFillRef, TSample) { return 0; }
int32_t TDataBase::PullbackInkOf(TFillRef) { return 0; }
TPaintHandle TDataBase::AveragePaint(TFillRef, const ADT::TIntPoint*, int32_t) { return 0; }
// The first paint is returned unmixed, without regard to the second paint or the weights.
TPaintHandle TDataBase::MixPaints(TPaintHandle a, double, TPaintHandle, double) { return a; }
bool TDataBase::IsFlat(TFillRef) { return true; }
bool TDataBase::IsDark(TFillRef) { return false; }
double TDataBase::Lightness(TFillRef, TSample, int32_t, int32_t) { return 0; }
double TDataBase::OpaqueCoverage(TFillRef, TSample) { return 0; }

int32_t TDataBase::CompareInkSequence(int32_t, TFillRef, TFillRef, TSample, TSample, int32_t, int32_t, int32_t,
                                      int32_t) {
    return 0;
}

double TDataBase::PullbackLightness(TFillRef, TFillRef, int32_t, int32_t, bool, int32_t) { return 0; }

double TDataBase::OverlapLightness(TFillRef, TFillRef, TSample, TSample, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}

double TDataBase::TrapLightness(TFillRef, TFillRef, TSample, TSample, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}

// Asks for the lightness without a sample position, so Lightness has to accept null there.
double TDataBase::LightnessOfFirst(TFillRef fill) { return Lightness(fill, nullptr, 0, 0); }
double TDataBase::LightnessOfSecond(TFillRef fill) { return Lightness(fill, nullptr, 0, 0); }
bool TDataBase::MayCompete(TFillRef, TFillRef, TFillRef, int32_t, bool) { return true; }
bool TDataBase::BlocksPairTrap(TFillRef) { return false; }
bool TDataBase::ReservedB(intptr_t) { return false; }
bool TDataBase::ForwardToReservedB(intptr_t argument) { return ReservedB(argument); }
bool TDataBase::ReservedC(intptr_t) { return false; }
intptr_t TDataBase::ReservedD() { return 0; }
intptr_t TDataBase::ReservedE() { return 0; }
intptr_t TDataBase::ReservedF() { return 0; }
bool TDataBase::ReservedG() { return true; }
bool TDataBase::WantsBoundaries() { return false; }
void TDataBase::TakeBoundary(const GeoMapper::TGraph::TRun&) {}
bool TDataBase::EndBoundaries() { return false; }
int32_t TDataBase::ReservedH(intptr_t) { return 2; }
int32_t TDataBase::ReservedI(intptr_t) { return 999; }
bool TDataBase::ReservedJ(intptr_t) { return true; }

namespace {

// Clears the optional flag and reports false, so the caller gets the same answer from both.
bool DBClear(uint8_t* out) {
    if (out) *out = 0;
    return false;
}

bool DBFillWhite(int32_t count, int32_t size, uint32_t* out) {
    // Multiplied in 64 bits, as 70000 * 70000 = 4900000000 does not fit in 32. out must hold that
    // many 32-bit entries, not bytes.
    const int64_t n = int64_t(count) * size;
    if (out && count > 0 && size > 0)
        for (int64_t i = 0; i < n; ++i) out[i] = 16777215u;
    // The result is false whether or not anything was written.
    return false;
}

}  // namespace

bool TDataBase::ClearFlagA(intptr_t, uint8_t* out) { return DBClear(out); }
bool TDataBase::FillWhiteA(intptr_t, int32_t count, int32_t size, uint32_t* out) {
    return DBFillWhite(count, size, out);
}
bool TDataBase::ReservedK(intptr_t, intptr_t) { return true; }

// Counts only the leading run of elements: the first entry without an attribute, or with one that
// is not an element, ends it. Element, element, other, element gives 2.
int32_t TDataBase::CountElements(const TElementEntry* list) {
    int32_t n = 0;
    // The list is the caller's: a ring would not end, so the count stops
    // where 32 bits do.
    for (const TElementEntry* e = list; e && e->attribute && e->attribute->IsElement(); e = e->next)
        if (++n == INT32_MAX) ADT_THROW_ACCESS();
    return n;
}

// Counts from 1 and stops under the same condition as CountElements, so every n from 1 to that
// count finds an entry and anything else gives null. A ring does no harm, since n runs out.
const TElementEntry* TDataBase::ElementAt(const TElementEntry* list, int32_t n) {
    if (n <= 0) return nullptr;
    for (const TElementEntry* e = list; e && e->attribute && e->attribute->IsElement(); e = e->next)
        if (--n == 0) return e;
    return nullptr;
}

bool TDataBase::ClearFlagB(intptr_t, uint8_t* out) { return DBClear(out); }
int32_t TDataBase::ReservedL(intptr_t) { return 4; }
int32_t TDataBase::FieldOf(const int32_t* record) {
    if (!record) ADT_THROW_ACCESS();
    // The record must have at least three entries; only null is checked.
    return record[2];
}
bool TDataBase::ClearFlagC(intptr_t, uint8_t* out) { return DBClear(out); }
bool TDataBase::FillWhiteB(intptr_t, int32_t count, int32_t size, uint32_t* out) {
    return DBFillWhite(count, size, out);
}
intptr_t TDataBase::ReservedM() { return 0; }

bool TDataBase::AcceptsPairGeometry(TFillRef, TFillRef, const TCollapsionList*) { return true; }

}  // namespace Trapper
