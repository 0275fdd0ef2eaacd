/*
 * Traces the outline of the samples on one side of a threshold and returns it as a path in the
 * unit square. The constructor fixes the cell size and sets up the buffers; Vectorize then goes
 * down the image band by band. ScanRow turns a band into a sorted list of columns where inside and
 * outside change, and MergeRows compares it with the list above to open, extend or join chains of
 * points. Finished chains move from the pool to fResult, which Vectorize finally converts to
 * subpaths. Exceeding a fixed bound abandons the trace and gives null.
 */
#include "MaskVectorizer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include "CodedError.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "ImageSampler.h"

namespace QVTrapper {

namespace {

// Tracing cannot go on within the fixed bounds.
struct TracingRefused {};

}  // namespace

Vectorizer::Vectorizer(ImageSampler* sampler, bool reduce) : fSampler(sampler) {
    if (sampler == nullptr) throw std::invalid_argument("no image to trace");
    fWidth = static_cast<int32_t>(std::min<uint32_t>(sampler->GetWidth(), 0x7fffffff));
    fHeight = static_cast<int32_t>(std::min<uint32_t>(sampler->GetHeight(), 0x7fffffff));
    if (reduce) {
        // The finer axis decides. The step grows until fewer than 150 cells per unit of resolution
        // remain: at 600 a step of 4 gives exactly 150 and is still too fine, so 5 is taken. The
        // other two conditions end the loop for an infinite resolution.
        const double resolution = std::max(sampler->GetHorizontalResolution(), sampler->GetVerticalResolution());
        // A resolution that is no number leaves every sample a cell.
        while (resolution / fStep >= 150.0 && fStep < std::max(fWidth, fHeight) && fStep < (1 << 20)) ++fStep;
    }
    fSimplify = fReduce = fSmooth = reduce;
    // Rounded up, so a partial cell at the right edge counts: 10 columns in steps of 3 make 4
    // cells, the last one column wide.
    fCells = fWidth > 0 ? (fWidth + fStep - 1) / fStep : 0;
    try {
        fTransitions[0].assign(kTransitionEntries, kEnd);
        fTransitions[1].assign(kTransitionEntries, kEnd);
        fRow.assign(static_cast<size_t>(fWidth) * std::max(1, sampler->GetComponents()), 0);
        for (std::vector<uint8_t>& band : fBands) band.assign(static_cast<size_t>(fCells), 0);
    } catch (const std::bad_alloc&) {
        throw PDFPaintError(PDFPaintError::kOutOfMemory);
    }
    fResult = KvelDB::seqmake();
    if (fResult == nullptr) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    fPool.resize(kPoolStart);
    // Free items are linked through `next`. Item 0 is never handed out: it is the head of the list
    // of open chains, which lets 0 also mean "no item".
    for (int32_t i = 1; i < kPoolStart; ++i) fPool[i].next = static_cast<uint16_t>(i + 1 < kPoolStart ? i + 1 : 0);
    fFree = 1;
    fPrevious = fBands[0].data();
    fCurrent = fBands[1].data();
    fNext = fBands[2].data();
}

Vectorizer::~Vectorizer() {
    // Chains still open are not part of fResult yet and need their own deletion.
    Release();
    if (fResult != nullptr) KvelDB::objdel(fResult);
}

void Vectorizer::Release() {
    for (ChainItem& item : fPool) {
        if (item.chain != nullptr) KvelDB::objdel(item.chain);
        // Cleared so that a second Release, for instance from the destructor after a failed trace,
        // deletes nothing twice.
        item.chain = nullptr;
    }
}

// Bands and rows

void Vectorizer::ReduceBand(int32_t y, uint8_t* band) {
    // Reduces a band to one value per cell, using the first component only. Mode 1 keeps the
    // smallest sample and other modes the largest, so without smoothing a cell is inside only if
    // all its samples are.
    const int32_t components = std::max(1, fSampler->GetComponents());
    const int32_t end = std::min(y + fStep, fHeight);
    for (int32_t row = y; row < end; ++row) {
        fSampler->SampleRow(row, 0, fWidth - 1, fRow.data());
        for (int32_t i = 0; i < fCells; ++i) {
            const int32_t first = i * fStep, last = std::min(first + fStep, fWidth);
            // The band's first row starts the value afresh; later rows continue from what the band
            // holds.
            uint8_t value = row == y ? fRow[static_cast<size_t>(first) * components] : band[i];
            for (int32_t x = first; x < last; ++x) {
                const uint8_t sample = fRow[static_cast<size_t>(x) * components];
                value = fMode == 1 ? std::min(value, sample) : std::max(value, sample);
            }
            band[i] = value;
        }
    }
}

void Vectorizer::ScanRow(int32_t y, int32_t* list) {
    // Bands must be asked for from the top down, one step at a time, since each call reads just
    // the band below. The first call also loads band 0, into fNext, from where the rotation moves
    // it to fCurrent.
    if (y == 0) ReduceBand(0, fNext);
    uint8_t* freed = fPrevious;
    fPrevious = fCurrent;
    fCurrent = fNext;
    fNext = freed;
    const bool below = y + fStep < fHeight;
    if (below) ReduceBand(y + fStep, fNext);
    int32_t count = 0;
    const auto append = [&](int32_t column) {
        // The terminator needs the last entry.
        if (count >= kTransitionEntries - 1) throw TracingRefused();
        list[count++] = column;
    };
    bool inside = false;
    for (int32_t i = 0; i < fCells; ++i) {
        int32_t value = fCurrent[i];
        // Averages the cell with those neighbours that exist: 9 cells in the middle, 6 along a
        // side, 4 in a corner. At the bottom fNext holds old data, and `below` keeps it out of the
        // sum.
        if (fSmooth) {
            int32_t sum = 0, cells = 0;
            for (int32_t k = i - 1; k <= i + 1; ++k) {
                if (k < 0 || k >= fCells) continue;
                sum += fCurrent[k];
                ++cells;
                if (y > 0) {
                    sum += fPrevious[k];
                    ++cells;
                }
                if (below) {
                    sum += fNext[k];
                    ++cells;
                }
            }
            value = sum / cells;
        }
        // A value equal to the threshold is outside in both cases.
        const bool in = fMode == 1 ? value > fThreshold : value < fThreshold;
        if (in != inside) {
            append(i * fStep);
            inside = in;
        }
    }
    // Closes a run at the right edge, so the list has an even number of columns. With step 1 and
    // cells 2 to 4 inside, it is 2, 5, kEnd. The real width is used because the last cell may be
    // cut short.
    if (inside) append(fWidth);
    list[count] = kEnd;
}

// Chains

uint16_t Vectorizer::OpenChain(uint16_t after) {
    // Takes a free item and links it behind `after`, which keeps the open chains in order from
    // left to right.
    if (fFree == 0) throw TracingRefused();
    const uint16_t index = fFree;
    ChainItem& item = fPool[index];
    // Made before the free list changes, so a refusal leaves the pool as it was.
    KvelDB::Path* path = KvelDB::patbeg();
    if (path == nullptr) throw TracingRefused();
    fFree = item.next;
    item.chain = path;
    item.next = fPool[after].next;
    fPool[after].next = index;
    if (fFree == 0) {
        // The pool doubles while 16-bit indices can name its items.
        const size_t old = fPool.size();
        if (old < static_cast<size_t>(kPoolLimit)) {
            const size_t grown = std::min(old * 2, static_cast<size_t>(kPoolLimit));
            // Resizing moves the items, so references into fPool taken before this call are
            // invalid after it.
            fPool.resize(grown);
            for (size_t i = old; i < grown; ++i) fPool[i].next = static_cast<uint16_t>(i + 1 < grown ? i + 1 : 0);
            fFree = static_cast<uint16_t>(old);
        }
    }
    return index;
}

void Vectorizer::FinishChain(uint16_t after) {
    // Works on the item behind `after`, since a singly linked list can only be unlinked from the
    // predecessor.
    const uint16_t index = fPool[after].next;
    if (index == 0) return;
    ChainItem& item = fPool[index];
    fPool[after].next = item.next;
    item.next = fFree;
    fFree = index;
    KvelDB::Path* path = item.chain;
    item.chain = nullptr;
    if (path == nullptr) return;
    // A path whose box has no extent encloses nothing and is deleted instead of stored.
    const bool sized = path->bottom > path->top || path->right > path->left;
    if (KvelDB::patcount(path, 1.0) > 0 && sized)
        KvelDB::objapp(fResult, path);
    else
        KvelDB::objdel(path);
}

void Vectorizer::Receive(ChainItem& item, int32_t row, int32_t column) { KvelDB::patlin(item.chain, row, column); }

// Both lists are sorted, and there is one open chain per column of the previous list, in the same
// order. Columns are taken two at a time: two from above end a run or hole, two from the current
// row begin one, and one of each continues an edge. Returns how many were begun.
int32_t Vectorizer::MergeRows(const int32_t* current, const int32_t* previous, Phase phase, int32_t y) {
    static const int32_t kNone[1] = {kEnd};
    const int32_t* P = phase == kFirst ? kNone : previous;
    const int32_t* C = phase == kLast || current == nullptr ? kNone : current;
    size_t pi = 0, ci = 0;
    // The chain last passed; 0 stands before the first.
    uint16_t position = 0;
    // True while at the left edge of a run. Only continued edges flip it, as opened and ended ones
    // come in pairs.
    bool parity = false;
    int32_t opened = 0;
    const auto item = [&](uint16_t index) -> ChainItem& {
        if (index == 0 || fPool[index].chain == nullptr) throw TracingRefused();
        return fPool[index];
    };
    while (P[pi] != kEnd || C[ci] != kEnd) {
        const bool firstFromP = P[pi] <= C[ci];
        const int32_t first = firstFromP ? P[pi++] : C[ci++];
        // On a tie the second column comes from the same row as the first. With 2, 5 above and 5,
        // 8 below, the upper run ends and a new one begins, so shapes that touch only at a corner
        // stay apart.
        const bool secondFromC = C[ci] < P[pi] || (C[ci] == P[pi] && !firstFromP);
        const int32_t second = secondFromC ? C[ci++] : P[pi++];
        if (first == kEnd || second == kEnd) throw TracingRefused();
        if (firstFromP && !secondFromC) {
            // The two chains behind `position` are the sides that meet here.
            ChainItem& left = item(fPool[position].next);
            ChainItem& right = item(left.next);
            for (auto pair : {std::make_pair(&left, first), std::make_pair(&right, second)}) {
                ChainItem& k = *pair.first;
                const int32_t e = pair.second;
                // A far jump after a long straight stretch gets a corner at the old row. With step
                // 1, a last point at row 2, column 4 and an end at row 6, column 9, the chain goes
                // through (2, 9) instead of cutting across.
                if (fSimplify && std::abs(e - k.lastColumn) > fStep && y - k.lastRow > fStep)
                    Receive(k, k.lastRow, e);
                Receive(k, y, e);
            }
            // Joined before FinishChain, which gives the paths away or deletes them. The second
            // FinishChain uses the same position because the right chain has moved up behind it.
            KvelDB::patlinee(left.chain, right.chain);
            FinishChain(position);
            FinishChain(position);
        } else if (!firstFromP && secondFromC) {
            const uint16_t l = OpenChain(position);
            const uint16_t r = OpenChain(l);
            // Taken only after both OpenChain calls, because either may move the pool.
            ChainItem& left = fPool[l];
            ChainItem& right = fPool[r];
            KvelDB::patpair(left.chain, right.chain);
            ++opened;
            Receive(left, y, first);
            left.lastRow = y;
            left.lastColumn = first;
            Receive(right, y, second);
            right.lastRow = y;
            right.lastColumn = second;
            position = r;
        } else {
            const uint16_t index = fPool[position].next;
            ChainItem& k = item(index);
            position = index;
            parity = !parity;
            // A straight edge adds no point, and lastRow keeps telling where the stretch began.
            if (first == second) continue;
            const int32_t xp = firstFromP ? first : second;
            const int32_t xc = firstFromP ? second : first;
            if (!fSimplify) {
                Receive(k, y, xp);
                Receive(k, y, xc);
                k.lastRow = y;
                k.lastColumn = xc;
            } else if ((firstFromP && parity) || (!firstFromP && !parity)) {
                // The run gets narrower at this edge. The new column is recorded here and the old
                // one in the branch below, so the narrower of the two is kept either way, and
                // steps of one cell turn into slanted lines.
                if (std::abs(xp - k.lastColumn) > fStep) {
                    Receive(k, k.lastRow, xp);
                    k.lastColumn = xp;
                }
                if (std::abs(xc - k.lastColumn) > fStep && y - k.lastRow > fStep) Receive(k, y, xp);
                Receive(k, y, xc);
                k.lastRow = y;
                k.lastColumn = xc;
            } else {
                if (std::abs(xp - k.lastColumn) > fStep && y - k.lastRow > fStep) Receive(k, k.lastRow, xp);
                Receive(k, y, xp);
                k.lastRow = y;
                k.lastColumn = xp;
            }
        }
    }
    return opened;
}

// Tracing

GOPath* Vectorizer::Vectorize(int32_t mode, int32_t threshold) {
    fMode = mode;
    fThreshold = threshold;
    std::unique_ptr<GOPath> path(new GOPath());
    // Brings the pool and the result back to their state after construction, so nothing of the
    // abandoned trace remains.
    const auto fail = [&]() -> GOPath* {
        Release();
        fPool.assign(kPoolStart, ChainItem());
        for (int32_t i = 1; i < kPoolStart; ++i) fPool[i].next = static_cast<uint16_t>(i + 1 < kPoolStart ? i + 1 : 0);
        fFree = 1;
        KvelDB::objdel(fResult);
        fResult = KvelDB::seqmake();
        return nullptr;
    };
    // An image without samples yields an empty path, unlike a failed trace, which yields null.
    if (fWidth <= 0 || fHeight <= 0) return path.release();
    try {
        int64_t total = 0;
        int32_t* previous = fTransitions[0].data();
        int32_t* current = fTransitions[1].data();
        Phase phase = kFirst;
        for (int32_t y = 0; y < fHeight; y += fStep) {
            ScanRow(y, current);
            total += MergeRows(current, previous, phase, y);
            phase = kMiddle;
            if (total > kRunLimit) break;
            // The row just scanned becomes the previous one without copying. This comes before the
            // break below because the final merge reads `previous`.
            std::swap(previous, current);
            // Leaves before `y += fStep` could overflow on a very tall image.
            if (fHeight - y <= fStep) break;
        }
        if (total > kRunLimit) return fail();
        // An empty row at the true bottom ends whatever is still open: with height 10 and step 3
        // the last band starts at 9, and the edge lies at 10.
        MergeRows(nullptr, previous, kLast, fHeight);
    } catch (...) {
        // Refusals, the sampler's and the database's errors alike: the
        // caller uses an empty path.
        return fail();
    }
    // Rows run downwards and the path's y upwards. In an image 4 wide and 2 high, row 1, column 1
    // becomes (0.25, 0.5).
    const double width = fWidth, height = fHeight;
    const auto place = [&](int32_t row, int32_t column) {
        return GPointBase<double>(column / width, (height - row) / height);
    };
    for (const KvelDB::Object* o = fResult->head; o != nullptr; o = o->next) {
        // The first two points are read below without another check.
        if (!(o->flags & KvelDB::kPath) || KvelDB::patcount(static_cast<const KvelDB::Path*>(o), 1.0) < 2) continue;
        std::vector<std::pair<int32_t, int32_t>> points;
        KvelDB::PathCursor cursor;
        KvelDB::pcstart(cursor, o, false, -1, 1.0);
        int32_t r = 0, c = 0;
        while (KvelDB::pcnext(cursor, &r, &c) != KvelDB::kPointEnded) points.emplace_back(r, c);
        auto* sub = new GOSubPath();
        sub->MoveTo(place(points[0].first, points[0].second));
        int32_t dr = points[1].first - points[0].first, dc = points[1].second - points[0].second;
        // A point is written only where the direction changes. Vertical steps of 3 and 5 rows
        // merge into one line, while slanted steps merge only if they are equal.
        for (size_t i = 2; i < points.size(); ++i) {
            const int32_t nr = points[i].first - points[i - 1].first, nc = points[i].second - points[i - 1].second;
            if ((dr != 0 && nc != dc) || (dc != 0 && nr != dr))
                sub->LineTo(place(points[i - 1].first, points[i - 1].second));
            dr = nr;
            dc = nc;
        }
        // The loop writes the point before each turn, so the last one is still due.
        sub->LineTo(place(points.back().first, points.back().second));
        path->AppendSubPath(sub);
    }
    path->SetFillRule(1);
    return path.release();
}

}  // namespace QVTrapper
