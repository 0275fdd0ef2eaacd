/*
 * Decides pairs of fills for two rule functors. The first proposes a reverse trap where each fill
 * has ink of its own: a flat pair is decided once, while another pair is sampled along its edges,
 * the samples vote on the direction, and an image on one side can then overrule the vote. The
 * second reads roles 0 and 1 of both fills and sets a plain trap. Both reset the caller's decision
 * first, so a pair that fits neither case comes back without one.
 */
#include "TReverseFunctors.h"

#include <algorithm>

#include "TException.h"

namespace Trapper {

TPreventOverprintFunctor::TPreventOverprintFunctor(TDataBase* database) : fDataBase(database) {
    if (!database) ADT_THROW_ACCESS();
}

bool TPreventOverprintFunctor::SetParameter(const char* name, const void* value) {
    if (!name || !value) return false;
    // The value is read as a 32-bit integer before the name is compared, so it must point at one
    // even for an unknown name.
    const int32_t v = *static_cast<const int32_t*>(value);
    if (SameNameIgnoringCase(name, "ctdirection"))
        fCTDirection = v;
    else if (SameNameIgnoringCase(name, "trapdirection"))
        fTrapDirection = v;
    else if (SameNameIgnoringCase(name, "numsamples"))
        fNumSamples = v;
    else
        return false;
    return true;
}

const void* TPreventOverprintFunctor::GetParameter(const char* name) const {
    if (SameNameIgnoringCase(name, "ctdirection")) return &fCTDirection;
    if (SameNameIgnoringCase(name, "trapdirection")) return &fTrapDirection;
    if (SameNameIgnoringCase(name, "numsamples")) return &fNumSamples;
    return nullptr;
}

int32_t TPreventOverprintFunctor::GetParameterType(const char* name) const { return GetParameter(name) ? 1 : 0; }

TAction TPreventOverprintFunctor::DecideAt(TFillRef a, TFillRef b, TSample point) {
    TAction d;
    TDataBase& db = *fDataBase;
    if (!db.EachHasOwnInkAt(a, b, 1.0, point, point)) return d;
    d.SetReverse(true);
    // Equal lightness counts as b not being darker. With b darker, trap directions 0, 1 and 2 give
    // codes 1, 2 and 3; otherwise they give 2, 1 and 4.
    const bool bDarker = db.Lightness(b, point, 0, 0) < db.Lightness(a, point, 0, 0);
    static const int32_t kIntoDarker[3] = {1, 2, 3}, kIntoLighter[3] = {2, 1, 4};
    const int32_t mode = fTrapDirection >= 0 && fTrapDirection <= 2 ? fTrapDirection : 0;
    d.SetDirection(bDarker ? kIntoDarker[mode] : kIntoLighter[mode]);
    return d;
}

TAction& TPreventOverprintFunctor::Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) {
    TDataBase& db = *fDataBase;
    out.Reset();
    if (db.IsFlat(a) && db.IsFlat(b)) {
        out = DecideAt(a, b, nullptr);
        return out;
    }
    const bool both = fTrapDirection == 2;
    fSamples.Clear();
    // Samples along the edges: bounded, so a preset cannot ask for more
    // points than the engine samples elsewhere.
    const int32_t n = std::min(std::max(fNumSamples, 0), 65536);
    if (edges && n > 0) edges->SampleEvenly(n, fSamples);
    fDecisions.Clear();
    for (int32_t i = 0; i < fSamples.Count(); ++i) fDecisions.Append(DecideAt(a, b, &fSamples[i]));
    int32_t reversed = 0, k = 0, j = 0;
    for (int32_t i = 0; i < fDecisions.Count(); ++i) {
        if (!fDecisions[i].IsReverse()) continue;
        ++reversed;
        const int32_t dir = fDecisions[i].DirectionCode();
        if (dir == 2 || dir == 4)
            ++k;
        else
            ++j;
    }
    if (reversed >= 1) {
        out.SetReverse(true);
        // Samples decided over samples asked for: 3 points for a setting of 6 give 0.5.
        out.share = fNumSamples > 0 ? std::min(1.0f, float(fDecisions.Count()) / float(fNumSamples)) : 1.0f;
        // A tied vote goes to code 1 or 3.
        out.SetDirection(j < k ? (both ? 4 : 2) : (both ? 3 : 1));
    }
    const bool imageA = db.IsImage(a), imageB = db.IsImage(b);
    // With exactly one image, setting 1 spreads from the image into the other fill and other
    // nonzero settings spread into the image, whatever the vote.
    if (out.IsValid() && fCTDirection != 0 && imageA != imageB) {
        const bool towardA = (imageA && fCTDirection != 1) || (!imageA && fCTDirection == 1);
        out.SetDirection(towardA ? (both ? 3 : 1) : (both ? 4 : 2));
    }
    return out;
}

TRUGFunctor::TRUGFunctor(TDataBase* database) : fDataBase(database) {
    if (!database) ADT_THROW_ACCESS();
}

TAction& TRUGFunctor::Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList*) {
    TDataBase& db = *fDataBase;
    out.Reset();
    const bool a0 = db.HasRole(a, 0), b0 = db.HasRole(b, 0);
    if (!a0 && !b0) return out;
    const bool a1 = db.HasRole(a, 1), b1 = db.HasRole(b, 1);
    // A fill that has both roles blocks the decision; otherwise the role 0 fill spreads into the
    // role 1 fill.
    if (a0 && b1 && !a1 && !b0) {
        out.SetTrap(true);
        out.SetDirection(2);
    } else if (b0 && a1 && !b1 && !a0) {
        out.SetTrap(true);
        out.SetDirection(1);
    }
    return out;
}

}  // namespace Trapper
