/*
 * Turns rows of column boundaries into contour paths by comparing each row with the one before it,
 * then smooths and thins the finished contours. TraceRows fetches the rows and passes neighbouring
 * ones to Merge, which keeps the open paths in a linked list of slots, in column order, headed by
 * slot 0. When a pair of boundaries ends, its two slots leave the list through ReleaseAfter, and
 * Finish drops small paths, runs Smooth on the others and hands the result to EmitContour. Smooth
 * reads settings shared by all instances, so SetSmoothing has to run before the trace it is meant
 * for.
 */
#include "Vectorizer.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "NumberText.h"

namespace KvelSetop {

namespace {

// Slots are named by 16-bit indices; slot 0 heads the active list.
constexpr size_t kMaxSlots = 65536;
// Grow doubles this count, so it has to divide kMaxSlots by a power of two: 256 doubled eight
// times is exactly 65536.
constexpr size_t kFirstSlots = 256;
// A reduction run holds at most this many points.
constexpr size_t kMaxRun = 50;

struct SmoothingSettings {
    int32_t size = 0;
    int32_t tolerance = 0;
    int32_t step = 1;
    // Holds one side of a symmetric window, scaled so that 16384 stands for 1; the centre's own
    // weight is left out because Smooth works with differences from the centre.
    std::vector<int32_t> weights;
};

SmoothingSettings& Settings() {
    static SmoothingSettings settings;
    return settings;
}

// The product sinc(x) · sinc(x / 2), zero from |x| = 2 on. Close to zero the quotient would become
// 0 / 0, so its limit 1 is returned there.
double Lanczos2(double x) {
    const double a = std::fabs(x);
    if (a < 0.001) return 1.0;
    if (a >= 2.0) return 0.0;
    return std::sin(M_PI * x) * std::sin(M_PI * x / 2) / (M_PI * M_PI * x * x / 2);
}

// Builds the kernel as the correlation of the sampled Lanczos function with itself at spacing 1 /
// (2n). The bounds of k keep both k and j + k between 1 - 4n and 4n - 1, where the function can be
// non-zero. For n = 1 the shifts run from 0 to 6, which gives 6 weights and a window of 13
// samples.
std::vector<int32_t> WeightsFor(int32_t n) {
    std::vector<int32_t> weights;
    if (n < 1) return weights;
    const int32_t last = 8 * n - 2;
    std::vector<double> K(static_cast<size_t>(last) + 1, 0.0);
    for (int32_t j = 0; j <= last; ++j)
        for (int32_t k = 1 - 4 * n; k <= 4 * n - 1 - j; ++k)
            K[j] += Lanczos2(double(j + k) / (2.0 * n)) * Lanczos2(double(k) / (2.0 * n));
    // D is the sum of the whole symmetric window, each shift other than 0 counting on both sides,
    // so the weights are normalised to a total of one.
    double D = K[0];
    for (int32_t j = 1; j <= last; ++j) D += 2 * K[j];
    for (int32_t i = 0; i <= last - 1; ++i) weights.push_back(RoundToInt(16384.0 * K[last - i] / D));
    return weights;
}

struct RunPoint {
    int32_t row;
    int32_t column;
    bool operator==(const RunPoint& o) const { return row == o.row && column == o.column; }
    bool operator!=(const RunPoint& o) const { return !(*this == o); }
};

int32_t ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool Fits16(int64_t v) { return v >= -32768 && v <= 32767; }

// a·b / c rounded, halves upwards, for 33-bit differences.
int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
    const __int128 product = static_cast<__int128>(a) * b;
    const __int128 wide = c;
    // The division truncates towards zero, so the bias differs by sign. With c = 2, a product of 1
    // gives (1 + 1) / 2 = 1 and a product of -1 gives (-1 - 0) / 2 = 0: both halves go up. c must
    // be positive.
    const __int128 moved = product >= 0 ? product + wide / 2 : product - (wide - 1) / 2;
    return static_cast<int64_t>(moved / wide);
}

// Samples one contour may take: past this the contour is no raster's.
constexpr size_t kMaxSamples = size_t(1) << 24;

}  // namespace

// Settings

void Vectorizer::SetSmoothing(int32_t n, int32_t e, int32_t c, int32_t d) {
    SmoothingSettings& settings = Settings();
    // The weights depend on n alone, so they are rebuilt only when n changes or a positive size
    // has none yet.
    if (n != settings.size || (n >= 1 && settings.weights.empty())) settings.weights = WeightsFor(n);
    settings.size = n;
    settings.tolerance = e;
    const int64_t step = MulDivRounded(1, c, d);
    // A step below one unit would take samples without end.
    settings.step = step < 1 ? 1 : ClampToInt(step);
}

std::vector<int32_t> Vectorizer::FilterWeights() { return Settings().weights; }

int32_t Vectorizer::Step() { return Settings().step; }

// Construction and slots

Vectorizer::Vectorizer(int32_t minimumSize, int32_t capacity)
    : fCapacity(capacity < 1 ? 1 : capacity), fMinimumSize(minimumSize) {
    try {
        // One slot past each buffer always ends a row, whatever the
        // subclass wrote.
        fRowA.assign(static_cast<size_t>(fCapacity) + 1, kRowEnd);
        fRowB.assign(static_cast<size_t>(fCapacity) + 1, kRowEnd);
        fSlots.resize(kFirstSlots);
    } catch (const std::bad_alloc&) {
        throw -1;
    } catch (const std::length_error&) {
        throw -1;
    }
    // Chains slots 1 to 255 into the free list. Index 0 ends both lists, which works because slot
    // 0 is the head and is never handed out.
    for (size_t i = 1; i < kFirstSlots; ++i) fSlots[i].next = static_cast<uint16_t>(i + 1 < kFirstSlots ? i + 1 : 0);
    fSlots[0].next = 0;
    fFreeHead = 1;
}

Vectorizer::~Vectorizer() {
    for (Slot& slot : fSlots)
        if (slot.path != nullptr) KvelDB::objdel(slot.path);
}

// Doubles the slots and makes the new half the free list, so it may run only when that list is
// empty. At the 16-bit limit it returns with the list still empty, and the next AllocateAfter
// throws. Resizing moves the slots, so callers must hold indices rather than references across it.
void Vectorizer::Grow() {
    const size_t old = fSlots.size();
    if (old >= kMaxSlots) return;
    try {
        fSlots.resize(old * 2);
    } catch (const std::bad_alloc&) {
        throw -1;
    }
    for (size_t i = old; i < old * 2; ++i) fSlots[i].next = static_cast<uint16_t>(i + 1 < old * 2 ? i + 1 : 0);
    fFreeHead = static_cast<uint16_t>(old);
}

uint16_t Vectorizer::AllocateAfter(uint16_t after) {
    if (fFreeHead == 0) {
        // Every slot a 16-bit index can name is open: wrapping would
        // corrupt the active list.
        if (fSlots.size() >= kMaxSlots) throw -1;
        // Growth follows as soon as the last free slot is taken, so an empty list below the limit
        // means the bookkeeping has failed.
        throw -2;
    }
    const uint16_t slot = fFreeHead;
    // The path is made before either list is touched, so a failure here leaves both as they were.
    KvelDB::Path* path = KvelDB::patbeg();
    if (path == nullptr) throw -1;
    fFreeHead = fSlots[slot].next;
    fSlots[slot].path = path;
    fSlots[slot].next = fSlots[after].next;
    fSlots[after].next = slot;
    if (fFreeHead == 0) Grow();
    return slot;
}

void Vectorizer::ReleaseAfter(uint16_t after) {
    const uint16_t slot = fSlots[after].next;
    if (slot == 0) return;
    fSlots[after].next = fSlots[slot].next;
    KvelDB::Path* path = fSlots[slot].path;
    fSlots[slot].path = nullptr;
    fSlots[slot].next = fFreeHead;
    fFreeHead = slot;
    // Finish can throw, so it comes last: by now the slot is back in the free list and no longer
    // refers to the path.
    Finish(path);
}

// Takes over the path and either deletes it or passes on its smoothed copy. One side of the
// bounding box longer than the minimum is enough to keep it, and the test is repeated after
// smoothing because the filter can shrink a contour. The extents are taken in 64 bits since right
// - left may not fit in 32.
void Vectorizer::Finish(KvelDB::Path* path) {
    if (path == nullptr) return;
    const auto exceeds = [&](const KvelDB::Path* p) {
        return static_cast<int64_t>(p->bottom) - p->top > fMinimumSize ||
               static_cast<int64_t>(p->right) - p->left > fMinimumSize;
    };
    if (KvelDB::patcount(path, 1.0) > 0 && exceeds(path)) {
        KvelDB::Path* smooth = nullptr;
        try {
            smooth = Smooth(path);
        } catch (...) {
            KvelDB::objdel(path);
            throw;
        }
        KvelDB::objdel(path);
        if (smooth == nullptr) return;
        if (exceeds(smooth))
            EmitContour(smooth);
        else
            KvelDB::objdel(smooth);
        return;
    }
    KvelDB::objdel(path);
}

void Vectorizer::DropOpenContours() {
    for (uint16_t slot = fSlots[0].next; slot != 0;) {
        // The successor has to be read first, because the slot's link is about to point into the
        // free list.
        const uint16_t next = fSlots[slot].next;
        if (fSlots[slot].path != nullptr) KvelDB::objdel(fSlots[slot].path);
        fSlots[slot].path = nullptr;
        fSlots[slot].next = fFreeHead;
        fFreeHead = slot;
        slot = next;
    }
    fSlots[0].next = 0;
}

// Tracing

void Vectorizer::Merge(const int32_t* previous, const int32_t* current, int32_t y) {
    // Neither cursor passes its row's end; the slot past each buffer holds
    // one, so a row without its own still ends.
    size_t p = 0, c = 0;
    // Yields the boundaries of both rows in ascending order, the previous row first on a tie. That
    // order lets an unchanged boundary pair with itself: {10, 20} over {10, 30} gives 10, 10, 20,
    // 30, hence one pair that stays and one that moves from 20 to 30.
    const auto take = [&](bool* fromPrevious) {
        const int32_t vp = previous[p];
        const int32_t vc = current[c];
        if (vp <= vc) {
            *fromPrevious = true;
            if (vp != kRowEnd) ++p;
            return vp;
        }
        *fromPrevious = false;
        ++c;
        return vc;
    };
    // The last active slot already passed, 0 at the start. The slot after it belongs to the
    // previous row's next boundary, so every branch must leave it matching the boundaries
    // consumed.
    uint16_t a = 0;
    while (previous[p] != kRowEnd || current[c] != kRowEnd) {
        bool bFromP = false, dFromP = false;
        const int32_t b = take(&bFromP);
        const int32_t d = take(&dFromP);
        // A boundary without its partner (an odd row): nothing sound can
        // be traced for the rest of this row.
        if (b == kRowEnd || d == kRowEnd) return;
        if (!bFromP && !dFromP) {
            // Both boundaries are new: a run begins, or a gap opens inside one. Two paths start
            // here, placed after a to keep the list in column order; a then moves past them, as
            // they belong to the current row.
            const uint16_t first = AllocateAfter(a);
            const uint16_t second = AllocateAfter(first);
            KvelDB::Path* left = fSlots[first].path;
            KvelDB::Path* right = fSlots[second].path;
            KvelDB::patpair(left, right);
            KvelDB::patlin(left, y, b);
            KvelDB::patlin(right, y, d);
            a = second;
        } else if (bFromP && dFromP) {
            // Both boundaries end here: a run stops, or a gap closes. The two paths get their last
            // points on this row and are joined.
            const uint16_t first = fSlots[a].next;
            const uint16_t second = first != 0 ? fSlots[first].next : 0;
            if (first == 0 || second == 0 || fSlots[first].path == nullptr || fSlots[second].path == nullptr) return;
            KvelDB::patlin(fSlots[first].path, y, b);
            KvelDB::patlin(fSlots[second].path, y, d);
            KvelDB::patlinee(fSlots[first].path, fSlots[second].path);
            // The first call unlinks the first slot, which brings the second one directly after a
            // for the next call.
            ReleaseAfter(a);
            ReleaseAfter(a);
        } else {
            const uint16_t slot = fSlots[a].next;
            if (slot == 0 || fSlots[slot].path == nullptr) return;
            a = slot;
            // The boundary carries on in the same path. If its column changed, a horizontal step
            // is added from the old column to the new one; otherwise no point is needed and the
            // vertical run simply grows longer.
            if (b != d) {
                const int32_t from = bFromP ? b : d;
                const int32_t to = bFromP ? d : b;
                KvelDB::patlin(fSlots[slot].path, y, from);
                KvelDB::patlin(fSlots[slot].path, y, to);
            }
        }
    }
}

int32_t Vectorizer::TraceRows(int32_t count) {
    BeginRun();
    int32_t* previous = fRowA.data();
    int32_t* current = fRowB.data();
    // The buffer may still hold a row of an earlier trace; an empty previous row makes all runs of
    // the first row open new contours.
    previous[0] = kRowEnd;
    const size_t end = static_cast<size_t>(fCapacity);
    int32_t i = 0;
    try {
        for (; i < count; ++i) {
            current[end] = kRowEnd;
            if (FetchRow(current) != 0) break;
            current[end] = kRowEnd;
            Merge(previous, current, RowCoordinate(i));
            std::swap(previous, current);
        }
        const int32_t empty[1] = {kRowEnd};
        // An empty row after the last one closes what is still open. A single row {3, 7} opens at
        // coordinate 0 and closes at coordinate 1, as i is by then one past the last row traced.
        Merge(previous, empty, RowCoordinate(i));
    } catch (...) {
        DropOpenContours();
        throw;
    }
    // Boundaries a malformed row left without partners.
    DropOpenContours();
    return 0;
}

// Smoothing

KvelDB::Path* Vectorizer::Smooth(const KvelDB::Path* path) {
    // Works in three stages: collect the points without repeats, resample and filter them if a
    // filter size is set, then thin them out. The input is left untouched and the caller owns the
    // result.
    if (path == nullptr) return nullptr;
    const bool open = (path->flags & KvelDB::kOpen) != 0;
    std::vector<RunPoint> source;
    {
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, path, false, -1, 1.0);
        RunPoint q{0, 0};
        while (KvelDB::pcnext(cursor, &q.row, &q.column) != KvelDB::kPointEnded)
            if (source.empty() || source.back() != q) source.push_back(q);
    }
    if (!open && source.size() > 1 && source.front() == source.back()) source.pop_back();
    // Distinct points, the closing one counted for a closed contour.
    const size_t distinct = source.size() + (open ? 0 : 1);
    if ((open && distinct < 3) || (!open && distinct < 4)) return KvelDB::patcopy(path, false);
    const SmoothingSettings& settings = Settings();
    std::vector<RunPoint> points;
    if (settings.size > 0 && !settings.weights.empty()) {
        // Resampling at intervals of about the step.
        std::vector<RunPoint> samples;
        const size_t segments = open ? source.size() - 1 : source.size();
        for (size_t i = 0; i < segments; ++i) {
            const RunPoint& from = source[i];
            const RunPoint& to = source[(i + 1) % source.size()];
            const int64_t dr = int64_t(to.row) - from.row;
            const int64_t dc = int64_t(to.column) - from.column;
            const int64_t length = RoundToInt(std::hypot(double(dr), double(dc)));
            // Each segment gives its start and n - 1 points between, spaced evenly; its end comes
            // from the next segment. A length of 10 with step 4 gives n = 2, so samples at 0 and
            // 5. A segment shorter than the step gives none.
            const int64_t n = length / settings.step;
            if (samples.size() + size_t(n) > kMaxSamples) throw -1;
            for (int64_t j = 0; j < n; ++j)
                samples.push_back(RunPoint{ClampToInt(from.row + MulDiv(dr, j, n)), ClampToInt(from.column + MulDiv(dc, j, n))});
        }
        if (open) samples.push_back(source.back());
        if (samples.size() < 2) samples = source;
        const int64_t m = int64_t(settings.weights.size());
        const int64_t count = int64_t(samples.size());
        points.reserve(samples.size());
        for (int64_t i = 0; i < count; ++i) {
            // Wraps around a closed contour. The remainder is needed because the window can be
            // longer than a short contour and pass its start more than once.
            const auto at = [&](int64_t index) -> const RunPoint& {
                index %= count;
                if (index < 0) index += count;
                return samples[size_t(index)];
            };
            const RunPoint& centre = samples[size_t(i)];
            int64_t sumRow = 0, sumColumn = 0;
            for (int64_t k = 0; k < m; ++k) {
                const int64_t lo = i - m + k;
                const int64_t hi = i + m - k;
                // An open contour's window is reflected through its centre
                // beyond the ends: the pair adds nothing there.
                if (open && (lo < 0 || hi >= count)) continue;
                const RunPoint& a = at(lo);
                const RunPoint& b = at(hi);
                const int64_t w = settings.weights[size_t(k)];
                // Adding weighted differences from the centre equals a normalised average, and
                // leaves evenly spaced points on a straight line where they are. At either end of
                // an open contour all pairs are skipped, so its end points stay fixed.
                sumRow += w * (int64_t(a.row) + b.row - 2 * int64_t(centre.row));
                sumColumn += w * (int64_t(a.column) + b.column - 2 * int64_t(centre.column));
            }
            points.push_back(RunPoint{ClampToInt(centre.row + ((sumRow + 8192) >> 14)),
                                   ClampToInt(centre.column + ((sumColumn + 8192) >> 14))});
        }
    } else {
        points = source;
        if (open && points.back() != source.back()) points.push_back(source.back());
    }
    KvelDB::Path* out = KvelDB::patbeg();
    if (out == nullptr) return nullptr;
    if (open) out->flags |= KvelDB::kOpen;
    // Reduction: runs of points within the tolerance of the line from the
    // anchor keep only their last point.
    const int64_t e = settings.tolerance;
    RunPoint anchor = points.front();
    KvelDB::patlin(out, anchor.row, anchor.column);
    std::vector<RunPoint> run;
    for (size_t i = 1; i < points.size(); ++i) {
        const RunPoint& q = points[i];
        const int64_t vr = int64_t(q.row) - anchor.row;
        const int64_t vc = int64_t(q.column) - anchor.column;
        bool joins = e > 0 && run.size() < kMaxRun && Fits16(vr) && Fits16(vc);
        if (joins) {
            // The cross product below is the distance of r from the line times the line's length,
            // so the tolerance is scaled by that length instead of dividing. With anchor (0, 0), q
            // (0, 10), r (1, 5) and e = 1, the product is 10 and 10 is allowed: q joins.
            const int64_t allowed = RoundToInt(double(e) * std::hypot(double(vr), double(vc)));
            for (const RunPoint& r : run) {
                const int64_t dr = int64_t(r.row) - anchor.row;
                const int64_t dc = int64_t(r.column) - anchor.column;
                if (std::llabs(vr * dc - vc * dr) > allowed) {
                    joins = false;
                    break;
                }
            }
        }
        // A new run accepts its first point whatever the limits say, so run.back() below always
        // exists. With tolerance 0 every run holds a single point, and all points are kept.
        if (run.empty()) joins = true;
        if (!joins) {
            // The last point that still fitted becomes the new anchor, and q starts the next run
            // from it.
            anchor = run.back();
            KvelDB::patlin(out, anchor.row, anchor.column);
            run.clear();
        }
        run.push_back(q);
    }
    if (!run.empty()) KvelDB::patlin(out, run.back().row, run.back().column);
    if (open)
        KvelDB::patend(out);
    else
        KvelDB::patclose(out);
    return out;
}

}  // namespace KvelSetop
