#include "BoxClipModel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"

namespace KvelSetop {

namespace {

using ClipPoint = std::pair<int32_t, int32_t>;
using ClipCrossing = BoxClipModel::Crossing;

int ClipListIndex(uint32_t side) { return side == 1 ? 0 : side == 2 ? 1 : side == 4 ? 2 : 3; }
// Place of a side in the boundary walk: top, right, bottom, left.
int ClipWalkIndex(uint32_t side) { return side == 1 ? 0 : side == 8 ? 1 : side == 2 ? 2 : 3; }

bool ClipBoxInside(const KvelDB::Object* o, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    return o->top >= top && o->bottom <= bottom && o->left >= left && o->right <= right;
}

int32_t ClipClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Where the segment from (p0, q0) to (p1, q1) meets the line p = fixed: q
// rounded down, when the exact meeting point lies within [low, high] or
// clamped into it when asked. The test is exact so that a contour passing
// within a fraction of a unit outside a corner makes no crossing, and the
// rounding is downwards so that a crossing's position is below a column t
// exactly when the contour meets the side before t: the corner test at
// integer columns then agrees with the crossings.
bool ClipMeet(int64_t p0, int64_t q0, int64_t p1, int64_t q1, int64_t fixed, int64_t low, int64_t high, bool clamping,
              int32_t* at) {
    if (p1 == p0) return false;
    __int128 numerator = static_cast<__int128>(fixed - p0) * (q1 - q0);
    __int128 denominator = p1 - p0;
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    // q = q0 + numerator / denominator.
    const bool below = numerator < static_cast<__int128>(low - q0) * denominator;
    const bool above = numerator > static_cast<__int128>(high - q0) * denominator;
    if (below || above) {
        if (!clamping) return false;
        *at = static_cast<int32_t>(below ? low : high);
        return true;
    }
    __int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    *at = ClipClamp(static_cast<int32_t>(q0 + static_cast<int64_t>(quotient)), static_cast<int32_t>(low), static_cast<int32_t>(high));
    return true;
}

// The point along a piece taken from its crossing into the box.
struct ClipPieceReader {
    const ClipCrossing* at;
    size_t index = 0;
    bool Has() const { return index < at->piece->points.size(); }
    ClipPoint Get() const {
        const auto& pts = at->piece->points;
        return at->entering ? pts[index] : pts[pts.size() - 1 - index];
    }
};

// The comparator reads which kind of side is sorted and its fixed coordinate.
bool gClipHorizontal = true;
int32_t gClipFixed = 0;

// A vector made unit length; one with a zero component becomes the unit
// vector along the other axis.
void ClipUnit(double& a, double& b) {
    if (a == 0) {
        b = b > 0 ? 1 : -1;
    } else if (b == 0) {
        a = a > 0 ? 1 : -1;
    } else {
        const double n = std::hypot(a, b);
        a /= n;
        b /= n;
    }
}

bool ClipBefore(const std::unique_ptr<ClipCrossing>& pa, const std::unique_ptr<ClipCrossing>& pb) {
    const ClipCrossing* a = pa.get();
    const ClipCrossing* b = pb.get();
    if (a->position != b->position) return a->position < b->position;
    if (a->piece == nullptr || b->piece == nullptr) return a < b;
    ClipPieceReader ra{a}, rb{b};
    while (ra.Has() && rb.Has() && ra.Get() == rb.Get()) {
        ++ra.index;
        ++rb.index;
    }
    if (!ra.Has() || !rb.Has()) return a < b;
    const ClipPoint qa = ra.Get(), qb = rb.Get();
    double ar, ac, br, bc;
    if (gClipHorizontal) {
        ar = double(qa.first) - gClipFixed, ac = double(qa.second) - a->position;
        br = double(qb.first) - gClipFixed, bc = double(qb.second) - b->position;
    } else {
        ar = double(qa.first) - a->position, ac = double(qa.second) - gClipFixed;
        br = double(qb.first) - b->position, bc = double(qb.second) - gClipFixed;
    }
    if ((ar == 0 && ac == 0) || (br == 0 && bc == 0)) return a < b;
    ClipUnit(ar, ac);
    ClipUnit(br, bc);
    return gClipHorizontal ? ac < bc : ar < br;
}

}  // namespace

BoxClipModel::BoxClipModel() = default;

BoxClipModel::~BoxClipModel() { ClearCrossings(); }

void BoxClipModel::ClearCrossings() {
    for (auto& side : fCrossings) side.clear();
    fPieces.clear();
    fOpenEntry = nullptr;
    fCurrent = nullptr;
}

int32_t BoxClipModel::Outcode(int32_t row, int32_t column) const {
    int32_t code = 0;
    if (row < fTop) code |= 1;
    if (row > fBottom) code |= 2;
    if (column < fLeft) code |= 4;
    if (column > fRight) code |= 8;
    return code;
}

KvelDB::Sequence* BoxClipModel::Clip(const KvelDB::Object* input, int32_t top, int32_t left, int32_t bottom, int32_t right,
                                     int32_t* simple) {
    if (input == nullptr) return nullptr;
    if (ClipBoxInside(input, top, left, bottom, right)) {
        if (input->flags & KvelDB::kSequence) return static_cast<KvelDB::Sequence*>(KvelDB::objdupv(input, false));
        KvelDB::Sequence* sequence = KvelDB::seqmake();
        if (sequence != nullptr) {
            KvelDB::Object* copy = KvelDB::objdupv(input, false);
            if (copy != nullptr) KvelDB::objapp(sequence, copy);
        }
        return sequence;
    }
    fTop = top, fLeft = left, fBottom = bottom, fRight = right;
    fInput = input;
    fResult = KvelDB::seqmake();
    if (fResult == nullptr) return nullptr;
    // The paths to cut: those below a container, or a path given directly.
    std::vector<const KvelDB::Path*> paths;
    if (input->flags & KvelDB::kPath) {
        paths.push_back(static_cast<const KvelDB::Path*>(input));
    } else if (input->flags & KvelDB::kList) {
        KvelDB::DeepCursor cursor;
        cursor.start(static_cast<const KvelDB::List*>(input), KvelDB::kPath, 0, 0, 0, 0);
        while (KvelDB::Object* o = cursor.advance()) paths.push_back(static_cast<const KvelDB::Path*>(o));
        cursor.stop();
    }
    int32_t whole = 0;
    for (const KvelDB::Path* path : paths) {
        if (ClipBoxInside(path, top, left, bottom, right)) {
            KvelDB::Object* copy = KvelDB::objdupv(path, false);
            if (copy != nullptr) KvelDB::objapp(fResult, copy);
            ++whole;
        } else if (left < path->right && path->left < right && path->top < bottom && top < path->bottom) {
            Cut(path);
        }
    }
    // The corner test counts the contours directly below the input.
    std::vector<const KvelDB::Path*> direct;
    if (input->flags & KvelDB::kPath) {
        direct = paths;
    } else if (input->flags & KvelDB::kList) {
        for (const KvelDB::Object* o = static_cast<const KvelDB::List*>(input)->head; o != nullptr; o = o->next)
            if (o->flags & KvelDB::kPath) direct.push_back(static_cast<const KvelDB::Path*>(o));
    }
    const bool crossed = Assemble(direct);
    if (simple != nullptr) *simple = (!crossed && whole <= 1) ? 1 : 0;
    KvelDB::Sequence* result = fResult;
    fResult = nullptr;
    fInput = nullptr;
    ClearCrossings();
    return result;
}

void BoxClipModel::Cut(const KvelDB::Path* path) {
    KvelDB::PathWalker walker;
    KvelDB::pwstart(walker, path, false, 1, true, false);
    const int32_t count = walker.count;
    if (count <= 0) return;
    int32_t row = 0, column = 0, code = 0;
    int32_t startNumber = -1;
    // The start: the first point outside the box from the second point on.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t number = KvelDB::pwnext(walker, &row, &column, &code);
        if (Outcode(row, column) != 0) {
            startNumber = number;
            break;
        }
    }
    if (startNumber < 0) {
        // Every point lies inside though the box reaches out (curve control
        // points): the contour is kept whole.
        KvelDB::Object* copy = KvelDB::objdupv(path, false);
        if (copy != nullptr) KvelDB::objapp(fResult, copy);
        return;
    }
    const int32_t startRow = row, startColumn = column;
    fPreviousOutcode = Outcode(row, column);
    fPreviousRow = row;
    fPreviousColumn = column;
    // Once round the cycle, back to the start point.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t number = KvelDB::pwnext(walker, &row, &column, &code);
        AddPoint(row, column);
        if (number == startNumber) break;
    }
    if (fPreviousRow != startRow || fPreviousColumn != startColumn) AddPoint(startRow, startColumn);
    // A piece left open (its exit not found) is dropped with its entry.
    DropOpenEntry();
    fCurrent = nullptr;
}

void BoxClipModel::DropOpenEntry() {
    if (fOpenEntry == nullptr) return;
    auto& list = fCrossings[ClipListIndex(fOpenEntry->side)];
    // Made last of its side as a rule: sought from the back.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->get() == fOpenEntry) {
            list.erase(std::next(it).base());
            break;
        }
    fOpenEntry = nullptr;
}

void BoxClipModel::AddPoint(int32_t row, int32_t column) {
    const int32_t h = Outcode(row, column);
    const int32_t g = fPreviousOutcode;
    if ((h & g) == 0) {
        bool entered = false;
        if (g != 0) entered = Cross(static_cast<uint32_t>(g), true, false, row, column);
        if (h == 0) {
            if (fCurrent != nullptr) fCurrent->points.emplace_back(row, column);
        } else if (g == 0 || entered) {
            Cross(static_cast<uint32_t>(h), false, entered, row, column);
        }
    }
    fPreviousRow = row;
    fPreviousColumn = column;
    fPreviousOutcode = h;
}

bool BoxClipModel::Cross(uint32_t k, bool entering, bool clamping, int32_t r, int32_t c) {
    int32_t at = 0;
    if ((k & 1) && ClipMeet(fPreviousRow, fPreviousColumn, r, c, fTop, fLeft, fRight, clamping && k == 1, &at))
        return MakeCrossing(entering, fTop, at, 1, at), true;
    if ((k & 2) && ClipMeet(fPreviousRow, fPreviousColumn, r, c, fBottom, fLeft, fRight, clamping && k == 2, &at))
        return MakeCrossing(entering, fBottom, at, 2, at), true;
    if ((k & 4) && ClipMeet(fPreviousColumn, fPreviousRow, c, r, fLeft, fTop, fBottom, clamping, &at))
        return MakeCrossing(entering, at, fLeft, 4, at), true;
    if ((k & 8) && ClipMeet(fPreviousColumn, fPreviousRow, c, r, fRight, fTop, fBottom, clamping, &at))
        return MakeCrossing(entering, at, fRight, 8, at), true;
    return false;
}

void BoxClipModel::MakeCrossing(bool entering, int32_t row, int32_t column, uint32_t side, int32_t position) {
    if (entering) {
        // An entry without its exit (none was found) is dropped.
        DropOpenEntry();
        fPieces.push_back(std::make_unique<Piece>());
        fCurrent = fPieces.back().get();
    } else if (fCurrent == nullptr || fOpenEntry == nullptr) {
        return;
    }
    fCurrent->points.emplace_back(row, column);
    auto record = std::make_unique<Crossing>();
    record->entering = entering ? 1 : 0;
    record->piece = fCurrent;
    record->position = position;
    record->side = side;
    Crossing* made = record.get();
    fCrossings[ClipListIndex(side)].push_back(std::move(record));
    if (entering) {
        fOpenEntry = made;
    } else {
        made->piecePartner = fOpenEntry;
        fOpenEntry->piecePartner = made;
        fOpenEntry = nullptr;
        fCurrent = nullptr;
    }
}

bool BoxClipModel::CornerInside(const std::vector<const KvelDB::Path*>& paths) const {
    // The even-odd parity at (row, column), or -1 when the point lies on a
    // contour.
    const auto parityAt = [&paths](int32_t row, int32_t column) {
        int parity = 0;
        for (const KvelDB::Path* p : paths) {
            if (p->flags & (KvelDB::kOpen | KvelDB::kExcluded)) continue;
            const int32_t in = KvelDB::ptinpath(row, column, p);
            if (in < 0) return -1;
            parity ^= in;
        }
        return parity;
    };
    int32_t t = fLeft;
    int parity = parityAt(fTop, t);
    // Along the top edge up to its right end: past it the crossings on the
    // top side decide.
    while (parity < 0 && t < fRight) parity = parityAt(fTop, ++t);
    if (parity >= 0) {
        if (t > fLeft)
            for (const auto& c : fCrossings[0])
                if (c->position < t) parity ^= 1;
        return parity != 0;
    }
    // The whole top edge lies on contours (one runs along it): down the left
    // edge instead, which the walk passes last, so the crossings on it above
    // the point tested lie between that point and the corner.
    for (int32_t row = fTop + 1; row <= fBottom; ++row) {
        parity = parityAt(row, fLeft);
        if (parity < 0) continue;
        for (const auto& c : fCrossings[ClipListIndex(4)])
            if (c->position < row) parity ^= 1;
        return parity != 0;
    }
    // Every point of both edges lies on a contour: as the top edge's right
    // end gives it.
    parity = 0;
    for (const auto& c : fCrossings[0])
        if (c->position < fRight) parity ^= 1;
    return parity != 0;
}

bool BoxClipModel::Assemble(const std::vector<const KvelDB::Path*>& paths) {
    const bool cornerInside = CornerInside(paths);
    for (uint32_t side : {1u, 2u, 4u, 8u}) {
        gClipHorizontal = side == 1 || side == 2;
        gClipFixed = side == 1 ? fTop : side == 2 ? fBottom : side == 4 ? fLeft : fRight;
        auto& list = fCrossings[ClipListIndex(side)];
        std::stable_sort(list.begin(), list.end(), ClipBefore);
    }
    std::vector<Crossing*> walk;
    for (auto& c : fCrossings[ClipListIndex(1)]) walk.push_back(c.get());
    for (auto& c : fCrossings[ClipListIndex(8)]) walk.push_back(c.get());
    for (auto it = fCrossings[ClipListIndex(2)].rbegin(); it != fCrossings[ClipListIndex(2)].rend(); ++it) walk.push_back(it->get());
    for (auto it = fCrossings[ClipListIndex(4)].rbegin(); it != fCrossings[ClipListIndex(4)].rend(); ++it) walk.push_back(it->get());
    if (walk.empty()) {
        if (cornerInside) {
            KvelDB::Path* box = KvelDB::patnew(fTop, fLeft);
            KvelDB::patlin(box, fTop, fRight);
            KvelDB::patlin(box, fBottom, fRight);
            KvelDB::patlin(box, fBottom, fLeft);
            KvelDB::patclose(box);
            if (box != nullptr) KvelDB::objapp(fResult, box);
        }
        return false;
    }
    const size_t n = walk.size();
    const size_t first = cornerInside ? 1 : 0;
    for (size_t i = 0; i + 1 < n; i += 2) {
        Crossing* a = walk[(first + i) % n];
        Crossing* b = walk[(first + i + 1) % n];
        if (a == b) break;
        a->firstOfStretch = 1;
        b->firstOfStretch = 0;
        a->boundaryPartner = b;
        b->boundaryPartner = a;
    }
    // Records only ever lose their pieces: the search for the next one
    // holding a piece goes on from where the last one was found.
    size_t from = 0;
    for (;;) {
        while (from < n && walk[from]->piece == nullptr) ++from;
        if (from == n) break;
        Crossing* q = walk[from];
        std::vector<ClipPoint> contour;
        AppendPiece(contour, q, true);
        Crossing* p = q;
        // Every piece is used once: the chain ends after as many steps.
        for (size_t steps = 0; steps <= n; ++steps) {
            Crossing* r = p->boundaryPartner;
            if (r == nullptr) {
                DropPiece(p);
                break;
            }
            WalkCorners(contour, p, r, cornerInside, n);
            DropPiece(p);
            if (r->piecePartner == q || r->piece == nullptr) break;
            AppendPiece(contour, r, false);
            p = r->piecePartner;
            if (p == nullptr) {
                DropPiece(r);
                break;
            }
        }
        if (contour.size() >= 2) {
            KvelDB::Path* path = KvelDB::patbeg();
            if (path == nullptr) continue;
            for (const ClipPoint& pt : contour) KvelDB::patlin(path, pt.first, pt.second);
            KvelDB::patclose(path);
            KvelDB::objapp(fResult, path);
        }
    }
    return true;
}

void BoxClipModel::AppendPiece(std::vector<ClipPoint>& contour, const ClipCrossing* at, bool endingThere) const {
    const auto& pts = at->piece->points;
    // A piece is held from its entry to its exit.
    const bool forwards = endingThere ? !at->entering : at->entering;
    if (forwards)
        contour.insert(contour.end(), pts.begin(), pts.end());
    else
        contour.insert(contour.end(), pts.rbegin(), pts.rend());
}

void BoxClipModel::DropPiece(Crossing* record) {
    Piece* piece = record->piece;
    if (piece == nullptr) return;
    record->piece = nullptr;
    if (record->piecePartner != nullptr) record->piecePartner->piece = nullptr;
}

void BoxClipModel::WalkCorners(std::vector<ClipPoint>& contour, const ClipCrossing* p, const ClipCrossing* r, bool cornerInside,
                               size_t total) const {
    if (p->side == r->side) {
        const ClipCrossing* firstRecord = p->firstOfStretch ? p : r;
        const ClipCrossing* other = p->firstOfStretch ? r : p;
        if (p->position != r->position) {
            const bool ascending = p->side == 1 || p->side == 8;
            const bool inOrder = ascending ? firstRecord->position < other->position : firstRecord->position > other->position;
            if (inOrder) return;
        } else if (total > 2 || !cornerInside) {
            return;
        }
    }
    // Corners after each side in walk order: top-right, bottom-right,
    // bottom-left, top-left.
    const ClipPoint corners[4] = {{fTop, fRight}, {fBottom, fRight}, {fBottom, fLeft}, {fTop, fLeft}};
    int at = ClipWalkIndex(p->side);
    const int to = ClipWalkIndex(r->side);
    const bool forward = p->firstOfStretch != 0;
    for (int steps = 0; steps < 4; ++steps) {
        if (forward) {
            contour.push_back(corners[at]);
            at = (at + 1) % 4;
        } else {
            at = (at + 3) % 4;
            contour.push_back(corners[at]);
        }
        if (at == to) break;
    }
}

}  // namespace KvelSetop
