/*
 * Keeps the stacks of the current walk in one shared state and answers questions about position
 * from them. GOContextScope pushes and pops; the functions here read the tops, mostly through
 * Current, which combines the innermost CTM with the page matrix on request. The transform helpers
 * apply that matrix or its inverse to rectangles, points, vectors and widths. Contents and
 * matrices run in parallel, so the index of a content also finds its CTM. Initialize has to run
 * before the first scope, since it lays the bottom entries that the index checks below count on.
 */
#include "GOContext.h"

#include <cmath>

#include "GOContent.h"
#include "GOContentObject.h"
#include "GOPage.h"

namespace {

constexpr double kGOContextSqrt2 = 1.4142135623730951;
constexpr double kGOContextDegree = 0.017453292519943295;

// An empty table gives T(): null for the pointer stacks, the identity for the matrix stack.
template <class T>
T GOContextTop(const GTable<T>& table) {
    return table.IsEmpty() ? T() : table[table.Count() - 1];
}

bool GOContextIsPatternLike(const GOContent* content) {
    return content && content->GetTypeSet().Intersects(GOTypeSet(GOTypeSet::kPatternLikeContent));
}

}  // namespace

// Allocated on first use and never deleted, so the state remains usable while static objects are
// being destroyed.
GOContext::State& GOContext::TheState() {
    static State* state = new State();
    return *state;
}

void GOContext::Initialize() {
    State& s = TheState();
    s.current = nullptr;
    s.documents.Append(nullptr);
    s.pages.Append(nullptr);
    s.annotations.Append(nullptr);
    s.forms.Append(nullptr);
    s.contents.Append(nullptr);
    s.spaces.Append(nullptr);
    s.matrices.Append(Matrix());
    s.patternLike = 0;
}

void GOContext::Reset() {
    State& s = TheState();
    s.current = nullptr;
    s.documents.RemoveAll();
    s.pages.RemoveAll();
    s.annotations.RemoveAll();
    s.forms.RemoveAll();
    s.contents.RemoveAll();
    s.matrices.RemoveAll();
    s.spaces.RemoveAll();
    s.patternLike = 0;
}

GODocument* GOContext::CurrentDocument() { return TheState().current; }
const GTable<GODocument*>& GOContext::DocumentStack() { return TheState().documents; }
const GTable<GOPage*>& GOContext::PageStack() { return TheState().pages; }
const GTable<GOForm*>& GOContext::FormStack() { return TheState().forms; }
const GTable<GOAnnotation*>& GOContext::AnnotationStack() { return TheState().annotations; }
const GTable<GOContent*>& GOContext::ContentStack() { return TheState().contents; }
const GTable<GOContext::Matrix>& GOContext::MatrixStack() { return TheState().matrices; }
const GTable<GOContentObject*>& GOContext::ElementStack() { return TheState().elements; }
const GTable<GODeviceNSpace*>& GOContext::ColorSpaceStack() { return TheState().spaces; }
int32_t GOContext::PatternLikeCount() { return TheState().patternLike; }

GOContentObject* GOContext::CurrentElement() {
    const State& s = TheState();
    if (!s.elements.IsEmpty()) return s.elements[s.elements.Count() - 1];
    // The first entry is the null one laid by Initialize, so a content is being walked only from
    // the second on.
    if (s.contents.Count() > 1) {
        const GOContent* content = s.contents[s.contents.Count() - 1];
        return content ? content->GetCurrent() : nullptr;
    }
    return nullptr;
}

// Walks down the content stack until the pattern-like contents counted in patternLike are passed,
// then takes the content just below the outermost of them. With [null, page, glyph, form, tiling]
// and a count of 2, tiling lowers n to 1, form is skipped, glyph lowers it to 0, and i stops at 1,
// the page. Without pattern-like contents the result is CurrentElement.
GOContentObject* GOContext::CurrentElementOutsidePatterns() {
    const State& s = TheState();
    GOContentObject* const current = CurrentElement();
    int32_t n = s.patternLike;
    int32_t i = s.contents.Count() - 1;
    while (n > 0 && i >= 0) {
        if (GOContextIsPatternLike(s.contents[i])) --n;
        --i;
    }
    // Index 0 is the null bottom entry, so i must be at least 1 for an enclosing content to exist.
    if (s.patternLike > 0 && n == 0 && i >= 1) {
        const GOContent* content = s.contents[i];
        return content ? content->GetCurrent() : nullptr;
    }
    return current;
}

GOContext::Matrix GOContext::Current(int32_t box, bool flag) {
    const State& s = TheState();
    Matrix m = GOContextTop(s.matrices);
    if (flag) {
        const GOPage* page = GOContextTop(s.pages);
        if (page) {
            Matrix pageMatrix;
            page->GetPageMatrix(pageMatrix, box);
            m.Concat(pageMatrix);
        }
    }
    return m;
}

void GOContext::GetCurrentMatrix(Matrix& out, int32_t box, bool flag) { out = Current(box, flag); }

void GOContext::TransformRect(Rect& rect, int32_t box, bool flag) { rect.Transform(Current(box, flag)); }

void GOContext::TransformQuad(Point quad[4], int32_t box, bool flag) {
    const Matrix m = Current(box, flag);
    for (int32_t i = 0; i < 4; ++i) quad[i].Transform(m);
}

void GOContext::TransformPoint(Point& point, int32_t box, bool flag) { point.Transform(Current(box, flag)); }

void GOContext::TransformMatrix(Matrix& m, int32_t box, bool flag) { m.Concat(Current(box, flag)); }

void GOContext::GetInverseMatrix(Matrix& out, int32_t box, bool flag) {
    out = Current(box, flag);
    out.Invert();
}

void GOContext::InverseTransformRect(Rect& rect, int32_t box, bool flag) {
    Matrix inverse;
    GetInverseMatrix(inverse, box, flag);
    rect.Transform(inverse);
}

// Leaves out the translation of the matrix, because a distance does not depend on the origin:
// under a CTM that only shifts by (100, 50), the vector (3, 4) stays (3, 4).
void GOContext::InverseTransformVector(Point& vector, int32_t box, bool flag) {
    Matrix inverse;
    GetInverseMatrix(inverse, box, flag);
    const double x = inverse.a * vector.x + inverse.c * vector.y;
    const double y = inverse.b * vector.x + inverse.d * vector.y;
    vector.x = x;
    vector.y = y;
}

// `src` must be a different object from `out`, which is overwritten before `src` is read.
void GOContext::ConvertPageTransform(const Matrix& src, Matrix& out, int32_t box, bool flag) {
    const Matrix t = Current(box, flag);
    Matrix inverse = t;
    inverse.Invert();
    out = t;
    out.Concat(src);
    out.Concat(inverse);
}

void GOContext::GetEntryInverseMatrix(const GOContent* content, Matrix& out) {
    const State& s = TheState();
    // The same index fits both stacks because Initialize puts one entry on each and a content
    // scope pushes and pops them as a pair.
    const int32_t index = s.contents.Find(const_cast<GOContent*>(content));
    out = (index >= 0 && index < s.matrices.Count()) ? s.matrices[index] : Matrix();
    out.Invert();
}

void GOContext::InverseTransformQuadAt(Point quad[4], const GOContent* content) {
    Matrix inverse;
    GetEntryInverseMatrix(content, inverse);
    for (int32_t i = 0; i < 4; ++i) quad[i].Transform(inverse);
}

void GOContext::GetRelativeMatrix(const GOContent* content, Matrix& out, bool flag) {
    const State& s = TheState();
    out = Matrix();
    // The innermost content returns here, so it gets the identity even with `flag`; the page
    // rotation is not undone for it.
    if (content == GOContextTop(s.contents)) return;
    Matrix inverse;
    GetEntryInverseMatrix(content, inverse);
    out = GOContextTop(s.matrices);
    out.Concat(inverse);
    const GOPage* page = GOContextTop(s.pages);
    if (flag && page) {
        // The angle is negated to turn back. For a rotation of 90, theta is -90 degrees and the
        // matrix is (0, -1, 1, 0, 0, 0), which takes the point (1, 0) to (0, -1).
        const double theta = -static_cast<double>(page->GetRotate()) * kGOContextDegree;
        const Matrix rotation(std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0, 0);
        out.Concat(rotation);
    }
}

// Measures the scale on the diagonal (1, 1), whose own length is the square root of 2. Under a CTM
// that scales by 2 the inverse makes it (0.5, 0.5), a ratio of 0.5, so a width of 4 becomes 2.
// With unequal axes the result lies between the two scales.
void GOContext::WidthToUserSpace(double& width, int32_t box, bool flag) {
    Point v(1, 1);
    InverseTransformVector(v, box, flag);
    width = width * std::sqrt(v.x * v.x + v.y * v.y) / kGOContextSqrt2;
}

void GOContext::WidthToPageSpace(double& width, int32_t box, bool flag) {
    // Zero stays zero whatever the matrix, without reaching the division below.
    if (width == 0) return;
    Point v(1, 1);
    InverseTransformVector(v, box, flag);
    width = width * kGOContextSqrt2 / std::sqrt(v.x * v.x + v.y * v.y);
}
