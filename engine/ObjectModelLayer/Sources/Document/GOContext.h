#pragma once
// Where a walk of the object model stands right now: which document, pages,
// forms, annotations, contents, elements and DeviceN spaces are being walked,
// and the current transformation matrix (CTM) of every content on the way
// down, mapping that content's coordinates to the page's default user space.
// Visitors read it to know where the object they visit sits on the page.
//
// The stacks grow and shrink only through GOContextScope. They are plain
// process-wide state: one thread at a time walks the object model.
//
// `box` is the page-box type handed to GOPage::GetPageMatrix; with `flag`
// the page matrix of the top page (when there is one) is applied after the
// CTM.
#include <cstdint>

#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GOAnnotation;
class GOContent;
class GOContentObject;
class GODeviceNSpace;
class GODocument;
class GOForm;
class GOPage;

class GOContext {
public:
    typedef GMatrixBase<double> Matrix;
    typedef GPointBase<double> Point;
    typedef GRectBase<double> Rect;

    // Run by the object model's first start-up: a null entry on every stack
    // but the element stack, the identity on the matrix stack, no
    // pattern-like content.
    static void Initialize();
    // Run by its last shut-down: every stack but the element stack emptied.
    static void Reset();

    static GODocument* CurrentDocument();
    static const GTable<GODocument*>& DocumentStack();
    static const GTable<GOPage*>& PageStack();
    static const GTable<GOForm*>& FormStack();
    static const GTable<GOAnnotation*>& AnnotationStack();
    static const GTable<GOContent*>& ContentStack();
    static const GTable<Matrix>& MatrixStack();
    static const GTable<GOContentObject*>& ElementStack();
    static const GTable<GODeviceNSpace*>& ColorSpaceStack();
    // How many Type 3 glyph, tiling pattern and soft-mask contents are on
    // the content stack.
    static int32_t PatternLikeCount();

    // The top of the element stack, else the current object of the
    // innermost content, else null.
    static GOContentObject* CurrentElement();
    // Inside a pattern, glyph or soft-mask content: the object of the
    // enclosing page or form content that uses the pattern, font or mask.
    static GOContentObject* CurrentElementOutsidePatterns();

    static void GetCurrentMatrix(Matrix& out, int32_t box, bool flag);
    static void TransformRect(Rect& rect, int32_t box, bool flag);
    static void TransformQuad(Point quad[4], int32_t box, bool flag);
    static void TransformPoint(Point& point, int32_t box, bool flag);
    // m := m x CTM.
    static void TransformMatrix(Matrix& m, int32_t box, bool flag);
    static void GetInverseMatrix(Matrix& out, int32_t box, bool flag);
    static void InverseTransformRect(Rect& rect, int32_t box, bool flag);
    // Maps a distance vector by the linear part of the inverse CTM.
    static void InverseTransformVector(Point& vector, int32_t box, bool flag);
    // out := CTM x src x CTM^-1: a page-space transformation in user space.
    static void ConvertPageTransform(const Matrix& src, Matrix& out, int32_t box, bool flag);

    // The inverse of the CTM recorded when `content` was entered (the
    // identity when it is not on the stack).
    static void GetEntryInverseMatrix(const GOContent* content, Matrix& out);
    static void InverseTransformQuadAt(Point quad[4], const GOContent* content);
    // The matrix from the innermost content's space to `content`'s space:
    // the identity for the innermost content itself; otherwise the
    // innermost CTM times the inverse of `content`'s, followed with `flag`
    // by the rotation that undoes the current page's /Rotate.
    static void GetRelativeMatrix(const GOContent* content, Matrix& out, bool flag);

    // Line widths and point sizes between page space and the current user
    // space.
    static void WidthToUserSpace(double& width, int32_t box, bool flag);
    static void WidthToPageSpace(double& width, int32_t box, bool flag);

private:
    friend class GOContextScope;

    struct State {
        GODocument* current = nullptr;
        GTable<GODocument*> documents;
        GTable<GOPage*> pages;
        GTable<GOForm*> forms;
        GTable<GOAnnotation*> annotations;
        GTable<GOContent*> contents;
        GTable<Matrix> matrices;
        GTable<GOContentObject*> elements;
        GTable<GODeviceNSpace*> spaces;
        int32_t patternLike = 0;
    };
    static State& TheState();
    // The top CTM, times the page matrix with `flag`.
    static Matrix Current(int32_t box, bool flag);
};
