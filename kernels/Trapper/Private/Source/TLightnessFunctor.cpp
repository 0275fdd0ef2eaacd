/*
 * Decides for two adjoining fills whether to trap, pull back or do nothing, in which direction and
 * with what share. Evaluate sends two flat fills straight to FlatDecision. For other pairs it may
 * try TrivialPullback on lightness figures of the whole fills, then SampledDecision, which runs
 * FlatDecision at points along the edges and combines the answers, first coarsely and, when
 * unsure, again finely. fPermissionA and fPermissionB carry each side's pullback permission into
 * these helpers, so Evaluate must set them first and one functor cannot serve two evaluations at
 * once. Direction 2 means that a spreads, 1 that b does.
 */
#include "TLightnessFunctor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "TException.h"

namespace Trapper {

namespace {

uint32_t LFNumber(TFillRef fill) { return fill ? fill->number : 0; }

void LFMakeValid(TAction& d) { d.flags |= TAction::kValid; }

float LFShare(double share) {
    // The negated comparison also turns a NaN into 0.
    if (!(share > 0.0)) return 0.0f;
    return float(std::min(share, 1.0));
}

// The sample count for a pass: n, fewer when the edges are shorter than n
// spacings, at least 1.
int32_t LFCount(int32_t n, double length, double spacing) {
    n = std::max(1, std::min(n, TLightnessFunctor::kMaxSamples));
    // With n 12 and spacing 10, a length of 45 gives 4 samples; a length of 5 gives 0, which the
    // last step raises to 1.
    if (spacing > 0 && length < n * spacing) n = int32_t(length / spacing);
    return std::max(1, n);
}

std::vector<double> LFFractions(int32_t n) {
    std::vector<double> fractions(static_cast<size_t>(n));
    // The midpoints of n equal parts, so no sample falls on an end: 4 parts give 0.125, 0.375,
    // 0.625 and 0.875.
    for (int32_t i = 0; i < n; ++i) fractions[size_t(i)] = (i + 0.5) / n;
    return fractions;
}

}  // namespace

TLightnessFunctor::TLightnessFunctor(TDataBase* database, bool allowPullback, bool allowTrivialCTPullback)
    : fDataBase(database), fAllowPullback(allowPullback), fAllowTrivialCTPullback(allowTrivialCTPullback) {
    if (!database) ADT_THROW_ACCESS();
}

void TLightnessFunctor::SetTrapSensitivity(int32_t s) {
    fTrapSensitivity = s;
    const double clamped = std::min(100, std::max(0, s));
    // The window is the shortfall in lightness at which FlatDecision still makes a partial trap:
    // sensitivity 0 gives 20, 50 gives 10 and 100 gives 0. Only this computation clamps;
    // GetParameter returns the value as it was set.
    fTrapWindow = 10.0 - (clamped - 50.0) / 100.0 * 2.0 * 10.0;
    fMinimumTrapLightness = 0.0;
}

void TLightnessFunctor::SetPullbackSensitivity(int32_t s) {
    s = std::min(s, 100);
    fPullbackSensitivity = s;
    // Zero and below leave the formula, which would give a ratio of 40 and a delta of 5 at 0.
    if (s <= 0) {
        fPullbackRatio = 100.0;
        fPullbackDelta = 0.0;
        return;
    }
    // At 50, k is 0, for a ratio of 20 and a delta of 45; at 100, k is 1, for 0 and 85. A higher
    // sensitivity therefore makes pullbacks rarer.
    const double k = (s - 50.0) / 100.0 * 2.0;
    fPullbackRatio = 20.0 - k * 20.0;
    fPullbackDelta = k * 40.0 + 45.0;
}

void TLightnessFunctor::SetSampleCount(int32_t n) {
    fFineCount = std::min(std::max(n, 12), kMaxSamples);
    // A request for 8 gives 12 fine samples and 2 coarse ones. Below 4 the coarse count is zero or
    // less, and LFCount raises it to 1.
    fCoarseCount = std::min(n / 4, 3);
    fSampleSensitivity = 1;
    fMinimumTrappingSamples = 1;
}

bool TLightnessFunctor::SetParameter(const char* name, const void* value) {
    // False means a null argument or an unknown name. A known name with a value that is not
    // usable, such as a spacing of 0, still answers true.
    if (!name || !value) return false;
    auto is = [name](const char* n) { return SameNameIgnoringCase(name, n); };
    // The value is read as the parameter's own type only.
    auto integer = [value] { return *static_cast<const int32_t*>(value); };
    auto boolean = [value] { return *static_cast<const bool*>(value); };
    if (is("inkopacitymode")) {
        fInkOpacityMode = integer();
    } else if (is("smalldensitydelta")) {
        fSmallDensityDelta = integer();
        // The same number is kept as a double for the ink comparisons, while GetParameter hands
        // out the integer.
        fInkThreshold = double(integer());
    } else if (is("allowpullback")) {
        fAllowPullback = boolean();
    } else if (is("computetrappaints")) {
        fComputeTrapPaints = boolean();
    } else if (is("allowctpullback")) {
        fAllowCTPullback = boolean();
    } else if (is("allowtrivialctpullback")) {
        fAllowTrivialCTPullback = boolean();
    } else if (is("ctdirection")) {
        fCTDirection = integer();
    } else if (is("numsamples")) {
        SetSampleCount(integer());
    } else if (is("trapluminancesensitivity")) {
        SetTrapSensitivity(integer());
    } else if (is("pullbackluminancesensitivity")) {
        SetPullbackSensitivity(integer());
    } else if (is("samplesensitivity")) {
        fSampleSensitivity = 1;
        fMinimumTrappingSamples = 1;
    } else if (is("minimumcommonlightnessdelta")) {
        fMinimumCommonLightnessDelta = *static_cast<const double*>(value);
    } else if (is("peekdistance")) {
        const double d = *static_cast<const double*>(value);
        if (std::isfinite(d)) fPeekDistance = d;
    } else if (is("minsampledistance")) {
        // A spacing of 0 or less would divide the sample count by zero:
        // such a value leaves the spacing as it was.
        const double d = *static_cast<const double*>(value);
        if (d > 0 && std::isfinite(d)) {
            fFineSpacing = d;
            fCoarseSpacing = 4 * d;
        }
    } else {
        return false;
    }
    return true;
}

// The pointer leads to the member itself, so it shows later changes and is valid only while the
// functor lives. The sample count reads back as clamped: 12 after 5 was set.
const void* TLightnessFunctor::GetParameter(const char* name) const {
    auto is = [name](const char* n) { return SameNameIgnoringCase(name, n); };
    if (!name) return nullptr;
    if (is("inkopacitymode")) return &fInkOpacityMode;
    if (is("smalldensitydelta")) return &fSmallDensityDelta;
    if (is("allowpullback")) return &fAllowPullback;
    if (is("computetrappaints")) return &fComputeTrapPaints;
    if (is("allowctpullback")) return &fAllowCTPullback;
    if (is("allowtrivialctpullback")) return &fAllowTrivialCTPullback;
    if (is("ctdirection")) return &fCTDirection;
    if (is("numsamples")) return &fFineCount;
    if (is("trapluminancesensitivity")) return &fTrapSensitivity;
    if (is("pullbackluminancesensitivity")) return &fPullbackSensitivity;
    if (is("samplesensitivity")) return &fSampleSensitivity;
    if (is("reportnopactions")) return &fReportNoActions;
    if (is("reportnopactionsforcts")) return &fReportNoActionsForCTs;
    if (is("minimumcommonlightnessdelta")) return &fMinimumCommonLightnessDelta;
    return nullptr;
}

// Tells a caller how to read the pointer from GetParameter: 1 for int32_t, 2 for bool, 3 for
// double, 0 for a null or unknown name.
int32_t TLightnessFunctor::GetParameterType(const char* name) const {
    auto is = [name](const char* n) { return SameNameIgnoringCase(name, n); };
    if (!name) return 0;
    for (const char* n : {"inkopacitymode", "smalldensitydelta", "ctdirection", "numsamples",
                          "trapluminancesensitivity", "pullbackluminancesensitivity", "samplesensitivity"})
        if (is(n)) return 1;
    for (const char* n : {"allowpullback", "computetrappaints", "allowctpullback", "allowtrivialctpullback",
                          "reportnopactions", "reportnopactionsforcts"})
        if (is(n)) return 2;
    return is("minimumcommonlightnessdelta") ? 3 : 0;
}

TAction TLightnessFunctor::FlatDecision(TFillRef a, TFillRef b, TSample sa, TSample sb, int32_t ink,
                                        bool sampled) {
    TDataBase& db = *fDataBase;
    TAction d;
    // Fills with a common ink are compared at the configured threshold, others at 1.
    const double threshold = db.HaveCommonInk(a, b, 1.0, sa, sb, 0, 0, 0, 0) ? fInkThreshold : 1.0;
    int32_t ka = 0;
    const int32_t n = db.CountStrongerInks(a, b, &ka, threshold, sa, sb, 0, 0, 0, 0);
    // The call counts the stronger inks of both sides together and reports a's part, so the rest
    // are b's.
    const int32_t kb = n - ka;
    // A trap needs a stronger ink on each side, a pullback a permitted side with more than one. At
    // a sample point permission alone is enough to go on, because a refusal there is also counted
    // by SampledDecision.
    if (!((ka > 0 && kb > 0) || (fPermissionA && (ka > 1 || sampled)) || (fPermissionB && (kb > 1 || sampled))))
        return d;

    const int32_t v = db.CompareInkSequence(fInkOpacityMode, a, b, sa, sb, 0, 0, 0, 0);
    const double la = db.Lightness(a, sa, 0, 0), lb = db.Lightness(b, sb, 0, 0);
    bool aSpreads, firm = true;
    // The ink sequence decides first. On a tie with a mostly opaque side, the fill from which the
    // overlap differs more spreads: with a at 80, b at 30 and an overlap of 35, the distances are
    // 45 and 5, so a spreads. Otherwise the lighter fill spreads, and that choice alone is not
    // firm.
    if (v < 0) {
        aSpreads = true;
    } else if (v > 0) {
        aSpreads = false;
    } else if (db.OpaqueCoverage(a, sa) > 0.5 || db.OpaqueCoverage(b, sb) > 0.5) {
        const double m = db.OverlapLightness(a, b, sa, sb, 0, 0, 0, 0);
        aSpreads = std::fabs(m - la) > std::fabs(m - lb);
    } else {
        aSpreads = lb < la;
        firm = false;
    }
    // From here on s is the spreading side and r the receiving one, which lets one set of tests
    // serve both directions.
    TFillRef s = aSpreads ? a : b, r = aSpreads ? b : a;
    TSample ss = aSpreads ? sa : sb, sr = aSpreads ? sb : sa;
    const double ls = aSpreads ? la : lb, lr = aSpreads ? lb : la;
    const int32_t kr = aSpreads ? kb : ka, ks = aSpreads ? ka : kb;
    const bool permR = aSpreads ? fPermissionB : fPermissionA, permS = aSpreads ? fPermissionA : fPermissionB;
    d.SetDirection(aSpreads ? 2 : 1);

    if (permR && (kr > 1 || (sampled && !db.HasInkAbove(s, ss, 1.0)))) {
        // Direction 0 makes SampledDecision count this point as a refusal for both directions.
        if (kr == 0) {
            d.SetDirection(0);
            d.SetNoAction(true);
            return d;
        }
        const double delta = ls - lr;
        bool weak = false, go = true;
        // A direction chosen by lightness alone needs a difference above fPullbackDelta. A sample
        // that falls short goes on as weak, so that it can still name its pullback ink.
        if (delta <= fPullbackDelta && !firm) {
            if (sampled)
                weak = true;
            else
                go = false;
        }
        // Without a lightness difference there is nothing to weigh the
        // pulled-back overlap against: no pullback.
        if (go && delta != 0.0) {
            const int32_t pulled = ink ? ink : db.PullbackInk(r, sr);
            const double u = db.OverlapLightness(s, r, ss, sr, 0, 0, 2, pulled);
            // The overlap with the pulled-back receiver may be lighter than the receiver by only a
            // part of the difference: with s at 90, r at 20 and an overlap of 30, 10 / 70 is about
            // 0.14, which passes a ratio of 20.
            if ((u - lr) / delta < fPullbackRatio / 100.0) {
                if (kr != 1 && !weak) {
                    d.SetPullback(true);
                    d.pullbackInk = pulled;
                    int32_t again = 0;
                    // A spreading side without a stronger ink is counted again against the
                    // pulled-back receiver; if it now has one, a trap goes with the pullback.
                    if (ks == 0) db.CountStrongerInks(s, r, &again, threshold, ss, sr, 0, 0, 2, pulled);
                    if (ks > 0 || again > 0) d.SetTrap(true);
                    return d;
                }
                // One stronger ink, or a weak difference, does not carry a pullback; the ink is
                // noted and the trap test below still follows.
                d.SetNoAction(true);
                d.pullbackInk = pulled;
            }
        }
    }

    if (ks > 0 && kr > 0) {
        const double q = db.TrapLightness(s, r, ss, sr, 0, 0, 0, 0);
        if (q >= fMinimumTrapLightness) {
            // u is the lightness the receiver loses under the overlap, e the amount by which the
            // trap is lighter than the spreading side. A loss no larger than e earns a full trap.
            const double u = lr - db.OverlapLightness(s, r, ss, sr, 0, 0, 0, 0), e = q - ls;
            if (u <= e) {
                d.SetTrap(true);
            } else if (q > 99.99 || (q <= 50 && e >= fMinimumCommonLightnessDelta && e > u - fTrapWindow) ||
                       (q > 50 && e > u - fTrapWindow)) {
                d.SetTrap(true);
                // With a window of 10, a loss u of 7 and an e of 3 give a share of 1 - 4 / 10 =
                // 0.6.
                d.share = fTrapWindow > 0 ? LFShare(1.0 - (u - e) / fTrapWindow) : 0.0f;
            }
        }
    }

    if (!d.IsValid()) {
        if (permS) {
            if (ks == 0 && sampled && !db.HasInkAbove(r, sr, 1.0)) {
                d.SetDirection(0);
                d.SetNoAction(true);
            }
            // Here only the spreading side is both permitted and rich enough in stronger inks to
            // be pulled back, so the direction is turned round.
            if (ks >= 2 && (!permR || kr <= 1)) d.ReverseDirection();
        }
        if (fReportNoActions) LFMakeValid(d);
    }
    return d;
}

TAction TLightnessFunctor::TrivialPullback(TFillRef a, TFillRef b) {
    TAction d;
    if (fInkOpacityMode != 0) return d;
    TDataBase& db = *fDataBase;
    int32_t na = 0, z = 0;
    const int32_t total = db.CountPossiblyStrongerInks(a, b, &na, 1.0, &z);
    const int32_t nb = total - na;
    if (!((fPermissionA && na > 1) || (fPermissionB && nb > 1))) return d;
    const double a1 = db.LightnessOfFirst(a), a2 = db.LightnessOfSecond(a);
    const double b1 = db.LightnessOfFirst(b), b2 = db.LightnessOfSecond(b);
    // Goes on only when the first lightness of one fill lies above the second lightness of the
    // other.
    if (a1 <= b2 && b1 <= a2) return d;
    const bool aSpreads = a1 > b1;
    TFillRef s = aSpreads ? a : b, r = aSpreads ? b : a;
    const double s1 = aSpreads ? a1 : b1, r1 = aSpreads ? b1 : a1, r2 = aSpreads ? b2 : a2;
    const int32_t nr = aSpreads ? nb : na, ns = aSpreads ? na : nb;
    const bool permR = aSpreads ? fPermissionB : fPermissionA;
    d.SetDirection(aSpreads ? 2 : 1);
    // With s1 90, r2 40 and a delta of 45, the gap of 50 passes. The next test takes
    // fPullbackRatio as an absolute difference, not as a percentage of the gap as FlatDecision
    // does: w 25 and r1 10 differ by 15, which passes a ratio of 20.
    if (s1 - r2 > fPullbackDelta && permR && nr > 1) {
        const int32_t ink = db.PullbackInkOf(r);
        const double w = db.PullbackLightness(s, r, 0, 1, false, ink);
        if (w - r1 < fPullbackRatio) {
            d.SetPullback(true);
            d.pullbackInk = ink;
            if (ns > 0 || z > 0) d.SetTrap(true);
        }
    }
    return d;
}

bool TLightnessFunctor::SampledDecision(TFillRef a, TFillRef b, const TCollapsionList* edges, bool fine,
                                        int32_t ink, TAction& d, int32_t* outDirection, int32_t* outInk) {
    TDataBase& db = *fDataBase;
    bool certain = true;
    TPointArray sideA, sideB;
    // Without edges there are no samples, so m is 0 and neither a pullback nor a trap can result.
    if (edges) {
        const int32_t n = LFCount(fine ? fFineCount : fCoarseCount, edges->GetWeightedLength(),
                                  fine ? fFineSpacing : fCoarseSpacing);
        const std::vector<double> fractions = LFFractions(n);
        edges->SampleAt(n, fractions.data(), nullptr, fPeekDistance, &sideA, &sideB);
    }
    const int32_t m = std::min(sideA.Count(), sideB.Count());
    double trapSum2 = 0, trapSumOther = 0, pullSum[3] = {0, 0, 0};
    int32_t trapping = 0, pulling = 0, count1 = 0, count2 = 0, nA = 0, nB = 0, sampleInk = 0;
    bool mixed = false;
    std::vector<TAction> decisions;
    decisions.reserve(size_t(m));
    auto noteInk = [&](int32_t pulled) {
        // Zero stands for no ink and is passed over. Two different inks set mixed, which rules out
        // one common pullback below.
        if (!pulled) return;
        if (!sampleInk)
            sampleInk = pulled;
        else if (pulled != sampleInk)
            mixed = true;
    };
    for (int32_t i = 0; i < m; ++i) {
        const TAction di = FlatDecision(a, b, &sideA[i], &sideB[i], ink, true);
        decisions.push_back(di);
        const int32_t dir = di.DirectionCode();
        // A sample that both traps and pulls back enters both tallies; a reversed one enters
        // neither.
        if ((di.flags & (TAction::kTrap | TAction::kPullback)) && !(di.flags & TAction::kReverse)) {
            if (di.flags & TAction::kTrap) {
                (dir == 2 ? trapSum2 : trapSumOther) += di.share;
                ++trapping;
            }
            if (di.flags & TAction::kPullback) {
                ++pulling;
                pullSum[dir == 2 ? 2 : 1] += di.share;
                noteInk(di.pullbackInk);
            }
            if (dir == 2) ++count2;
            if (dir == 1) ++count1;
        } else if (di.IsNoAction()) {
            // nA counts refusals that do not contradict direction 2, nB those that do not
            // contradict direction 1; a refusal with direction 0 counts in both.
            if (dir != 1) ++nA;
            if (dir != 2) ++nB;
            noteInk(di.pullbackInk);
        }
    }
    if (!d.IsValid() && pulling > 0) {
        const int32_t p = pullSum[2] > pullSum[1] ? 2 : 1;
        // Refusals compatible with the winning direction are taken out of the total. With 12
        // samples, 2 such refusals and a share sum of 10, 10 is at least 9.9 and the pullback
        // stands.
        const int32_t j = p == 2 ? nA : nB;
        const double sp = std::max(pullSum[1], pullSum[2]);
        if (!mixed && sp >= (m - j) * 0.99) {
            d.SetPullback(true);
            d.pullbackInk = sampleInk;
            if (trapping >= fMinimumTrappingSamples) d.SetTrap(true);
            d.SetDirection(p);
            d.share = m - j > 0 ? LFShare(sp / (m - j)) : 1.0f;
        } else if (pulling >= (m - j) * 0.8 && outDirection && outInk) {
            *outDirection = p;
            // Nearly enough samples pull back: the direction and ink go to the caller, who repeats
            // the pass with them.
            certain = false;
            // The ink with the most share among the samples that pull back
            // that way or refuse a trap other than the opposite one.
            std::map<int32_t, double> sums;
            for (const TAction& di : decisions) {
                const int32_t dir = di.DirectionCode();
                const bool pulls = (di.flags & TAction::kPullback) && !(di.flags & TAction::kReverse) && dir == p;
                const bool refuses = di.IsNoAction() && dir != 3 - p;
                if ((pulls || refuses) && di.pullbackInk) sums[di.pullbackInk] += di.share;
            }
            int32_t best = 0;
            double bestSum = -1;
            // The map is ordered by ink and the comparison is strict, so equal sums go to the
            // lowest ink number.
            for (const auto& s : sums)
                if (s.second > bestSum) {
                    best = s.first;
                    bestSum = s.second;
                }
            *outInk = best;
        }
    }
    if (!d.IsValid() && trapping >= fMinimumTrappingSamples && m > 0) {
        d.SetTrap(true);
        double share;
        // When both directions weigh the same, a spreads if b is an image, and otherwise b
        // spreads.
        if (trapSum2 > trapSumOther || (trapSum2 == trapSumOther && db.IsImage(b))) {
            d.SetDirection(2);
            share = trapSum2 / m;
        } else {
            d.SetDirection(1);
            share = trapSumOther / m;
        }
        d.share = LFShare(share);
        // The sum was divided by all samples, so 6 full traps among 12 give 0.5, which asks for
        // the finer pass.
        if (share < 0.8) certain = false;
    }
    if (!d.IsValid()) {
        // Some points wanted an action but too few agreed, so the answer is not final.
        if (trapping || pulling) certain = false;
        if (fReportNoActions) {
            LFMakeValid(d);
            // With no samples both counts equal m at 0, which reports no action without a
            // direction.
            if (nA == m && nB == m) {
                d.SetNoAction(true);
                d.SetDirection(0);
            } else if (!mixed && nA == m) {
                d.SetNoAction(true);
                d.pullbackInk = sampleInk;
                d.SetDirection(2);
            } else if (!mixed && nB == m) {
                d.SetNoAction(true);
                d.pullbackInk = sampleInk;
                d.SetDirection(1);
            } else if (count1 < count2) {
                // Without a common refusal, the reported direction is the one that more of the
                // acting samples took.
                d.SetDirection(2);
            } else if (count1 > count2) {
                d.SetDirection(1);
            } else {
                d.SetDirection(db.IsImage(b) ? 2 : 1);
            }
        }
    }
    return certain;
}

TAction& TLightnessFunctor::Evaluate(TAction& out, TFillRef a, TFillRef b, const TCollapsionList* edges) {
    TDataBase& db = *fDataBase;
    out.Reset();
    const bool flatA = db.IsFlat(a), flatB = db.IsFlat(b);
    if (flatA && flatB) {
        // Flat fills look the same along the whole edge, so one decision without sample points is
        // enough.
        fPermissionA = fPermissionB = fAllowPullback;
        out = FlatDecision(a, b, nullptr, nullptr, 0, false);
        return out;
    }
    const bool imageA = db.IsImage(a), imageB = db.IsImage(b);
    // Two parts of the same image get the empty decision from the reset above.
    if (imageA && imageB && db.SameImage(a, b)) return out;
    fPermissionA = fAllowPullback && (flatA || fAllowTrivialCTPullback);
    fPermissionB = fAllowPullback && (flatB || fAllowTrivialCTPullback);
    const int32_t ca = db.InkCount(a), cb = db.InkCount(b);
    // A side without ink takes part only if the other may be pulled back, and two single-ink fills
    // only if each has its own ink. The sum is taken in 64 bits so that it cannot overflow.
    if (!(int64_t(ca) + cb > 1 && (ca > 0 || fPermissionB) && (cb > 0 || fPermissionA) &&
          (!(ca == 1 && cb == 1) || db.EachHasOwnInk(a, b, 0))))
        return out;
    out = TrivialPullback(a, b);
    // The permissions above served TrivialPullback; sampling has its own switch for fills that are
    // not flat, so they are set again.
    fPermissionA = fAllowPullback && (flatA || fAllowCTPullback);
    fPermissionB = fAllowPullback && (flatB || fAllowCTPullback);
    if (!out.IsValid()) {
        // A set direction between an image and another kind of fill needs no sampling; the last
        // branch then traps if the other fill has ink.
        if (fCTDirection == 0 || imageA == imageB) {
            int32_t direction = 0, ink = 0;
            if (!SampledDecision(a, b, edges, false, 0, out, &direction, &ink)) {
                // Direction 2 pulls back b, so taking a's permission away leaves the fine pass
                // only the pullback the coarse pass leaned towards.
                if (direction == 2) fPermissionA = false;
                if (direction == 1) fPermissionB = false;
                out.Reset();
                // The null outputs turn off the branch that asks for another pass, so this result
                // is final.
                SampledDecision(a, b, edges, true, ink, out, nullptr, nullptr);
            }
            if (!out.IsValid() && (fReportNoActions || fReportNoActionsForCTs) && db.ReportNoAction(a, b, edges)) {
                LFMakeValid(out);
                // Picks the image to spread, else the fill that is not flat, else the one with
                // fewer inks, else the one with the higher number. Swapping two differently
                // numbered fills mirrors the direction, so the same fill still spreads.
                int32_t direction2;
                if (imageA != imageB)
                    direction2 = imageB ? 1 : 2;
                else if (flatA != flatB)
                    direction2 = flatA ? 1 : 2;
                else if (cb < ca)
                    direction2 = 1;
                else if (cb > ca)
                    direction2 = 2;
                else
                    direction2 = LFNumber(a) < LFNumber(b) ? 1 : 2;
                out.SetDirection(direction2);
            }
        } else if ((imageA && cb > 0) || (imageB && ca > 0)) {
            out.SetTrap(true);
        }
    }
    if (out.IsValid()) {
        out.edgeLength = edges ? float(edges->GetWeightedLength()) : 0.0f;
        if (fComputeTrapPaints && (imageA || imageB) && edges) {
            const int32_t n = LFCount(fFineCount, edges->GetWeightedLength(), fFineSpacing);
            const std::vector<double> fractions = LFFractions(n);
            TPointArray points;
            edges->SampleAt(n, fractions.data(), &points, 0.0, nullptr, nullptr);
            // An empty array has no first element to point at, so null goes with the count of 0.
            const ADT::TIntPoint* first = points.Count() ? &points[0] : nullptr;
            if (imageA) out.trapPaintA = db.AveragePaint(a, first, points.Count());
            if (imageB) out.trapPaintB = db.AveragePaint(b, first, points.Count());
        }
        // A set direction replaces the computed one: 1 makes the image spread, 2 the other fill. A
        // plain pullback keeps its own, because its direction says which side is pulled back.
        const bool plainPullback = (out.flags & TAction::kPullback) && !(out.flags & TAction::kReverse);
        if (fCTDirection && imageA != imageB && !plainPullback)
            out.SetDirection((imageA && fCTDirection == 1) || (!imageA && fCTDirection == 2) ? 2 : 1);
    }
    return out;
}

}  // namespace Trapper
