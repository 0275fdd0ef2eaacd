/*
 * Gathers geometry from a walk into tables that the caller supplies. The quads visitor builds four
 * corners in the object's own space, applies the object's matrices where it has any, and lets Add
 * map the result through the current context. The character visitor measures glyph by glyph and
 * chains font, glyph and text matrices for each box, while two scope objects undo its temporary
 * change to the text. The path visitor only notes the path and its current matrix. Records point
 * to the walked objects instead of copying them, so those have to live as long as the records are
 * used.
 */
#include "GOVCollectVisitors.h"

#include <string>

#include "GOAnnotation.h"
#include "GOClippingObject.h"
#include "GOColorRetouchLayer.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOImageInterface.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"
#include "GOTypeSet.h"
#include "GUTF8Encoding.h"

namespace {

typedef GRectBase<double> CollectRect;
typedef GMatrixBase<double> CollectMatrix;
typedef GPointBase<double> CollectPoint;

// The corners go round the rectangle from left bottom. Keeping four points rather than a box lets
// a later rotation or skew be shown exactly.
GOVQuad QuadOfRect(const CollectRect& r) {
    GOVQuad quad;
    quad.corners[0] = CollectPoint(r.left, r.bottom);
    quad.corners[1] = CollectPoint(r.right, r.bottom);
    quad.corners[2] = CollectPoint(r.right, r.top);
    quad.corners[3] = CollectPoint(r.left, r.top);
    return quad;
}

void MapQuad(GOVQuad& quad, const CollectMatrix& m) {
    for (CollectPoint& p : quad.corners) p.Transform(m);
}

// Puts the content's changed mark back as it was before a temporary
// change, also when the walk of the text throws. A mark that an earlier
// change left stays: that change must still be written.
class CollectChangeScope {
public:
    explicit CollectChangeScope(GOContent* content)
        : fContent(content), fWasModified(content && content->IsModified()) {
        // Tracking is switched on after the old state has been read, so that fWasModified tells of
        // earlier changes only.
        if (fContent) fContent->EnableTracking();
    }
    CollectChangeScope(const CollectChangeScope&) = delete;
    CollectChangeScope& operator=(const CollectChangeScope&) = delete;
    ~CollectChangeScope() {
        if (fContent && !fWasModified) fContent->ClearModified();
    }

private:
    GOContent* fContent;
    bool fWasModified;
};

// Sets a filled text stroked for its measurement and back afterwards.
class CollectStrokeScope {
public:
    // A text that is already stroked is left alone, and the destructor then doesn't switch its
    // stroke off.
    explicit CollectStrokeScope(GOText* text) : fText(text), fChanged(!text->IsStroked()) {
        if (fChanged) fText->SetStroked(true);
    }
    CollectStrokeScope(const CollectStrokeScope&) = delete;
    CollectStrokeScope& operator=(const CollectStrokeScope&) = delete;
    ~CollectStrokeScope() {
        if (fChanged) fText->SetStroked(false);
    }

private:
    GOText* fText;
    bool fChanged;
};

}  // namespace

// --- the quads of the selected objects ---

GOVCollectBoundingQuads::GOVCollectBoundingQuads(GTable<GOVQuad>* result) : fResult(result) {
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOClippingObject::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
}

GOVCollectBoundingQuads::~GOVCollectBoundingQuads() = default;

// The caller's quad is itself transformed, so it must still be in the space of the current content
// and be passed only once.
void GOVCollectBoundingQuads::Add(GOVQuad& quad) {
    if (!fResult) return;
    GOContext::TransformQuad(quad.corners, 0, false);
    fResult->Append(quad);
}

void GOVCollectBoundingQuads::AddRect(const CollectRect& rect) {
    GOVQuad quad = QuadOfRect(rect);
    Add(quad);
}

void GOVCollectBoundingQuads::InformPathBase(GOPathBase* path) {
    if (!path) return;
    CollectRect box;
    path->GetBoundingBox(box);
    AddRect(box);
}

void GOVCollectBoundingQuads::InformTextBase(GOTextBase* text) {
    if (!text) return;
    GOVQuad quad;
    text->ComputeBoundingQuad(quad.corners);
    Add(quad);
}

void GOVCollectBoundingQuads::InformImageInterface(GOImageInterface* image) {
    if (!image) return;
    // An image fills the unit square of its own space, and its matrix gives size and place. A
    // matrix of 200 0 0 100 50 60 turns the corners into (50, 60), (250, 60), (250, 160) and (50,
    // 160).
    GOVQuad quad = QuadOfRect(CollectRect(0, 0, 1, 1));
    CollectMatrix m;
    image->GetMatrix(m);
    MapQuad(quad, m);
    Add(quad);
}

void GOVCollectBoundingQuads::InformBeginForm(GOForm* form) {
    if (!form) return;
    CollectRect box;
    form->GetBBox(box);
    GOVQuad quad = QuadOfRect(box);
    CollectMatrix m;
    form->GetFormMatrix(m);
    // The order counts: the form matrix takes the box out of the form's inner space, and only then
    // does the matrix of the placed object apply.
    MapQuad(quad, m);
    form->GetMatrix(m);
    MapQuad(quad, m);
    Add(quad);
}

void GOVCollectBoundingQuads::InformShading(GOShading* shading) {
    if (!shading) return;
    CollectRect box;
    shading->GetBoundingBox(box);
    AddRect(box);
}

void GOVCollectBoundingQuads::InformAnnotation(GOAnnotation* annotation) {
    if (!annotation) return;
    CollectRect rect;
    annotation->GetRect(rect);
    AddRect(rect);
}

// --- the characters of texts ---

GOVCollectChars::GOVCollectChars(GTable<GOVTextRecord>* result) : fResult(result) {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

GOVCollectChars::~GOVCollectChars() = default;

void GOVCollectChars::VisitText(GOText* text) {
    if (!text || !fResult) return;
    GOVTextRecord record;
    record.text = text;
    record.font = text->GetFont();
    {
        const GTable<GOContent*>& contents = GOContext::ContentStack();
        // Declared before the stroke scope and so destroyed after it. The stroke is reset first,
        // and the changed mark that this may leave is cleared last.
        CollectChangeScope change(contents.IsEmpty() ? nullptr : contents[contents.Count() - 1]);
        CollectStrokeScope stroke(text);
        // Glyph boxes are in glyph units, 1000 to the text unit by default, so a width of 500
        // becomes 0.5. A font's own matrix replaces this default, as Type 3 fonts may use another
        // scale.
        CollectMatrix f(0.001, 0, 0, 0.001, 0, 0);
        if (record.font) {
            double values[6];
            record.font->GetFontMatrix(values);
            f = CollectMatrix(values[0], values[1], values[2], values[3], values[4], values[5]);
        }
        CollectMatrix m;
        // The qualified call bypasses any override in a derived class and takes the matrix as
        // GOElement defines it. The next step extends it into page space once, for all glyphs of
        // the text.
        text->GOElement::GetMatrix(m);
        GOContext::TransformMatrix(m, 0, false);
        GOTextIterator it(*text);
        while (it.Next()) {
            const double* g = it.GetGlyphBox();
            CollectRect box(g[0], g[1], g[2], g[3]);
            // From glyph units to text units, then through the glyph's own placement, then to the
            // page. These matrices don't commute, so the order has to stay.
            box.Transform(f);
            box.Transform(it.GetGlyphMatrix());
            box.Transform(m);
            GOVCharRecord character;
            character.left = box.left;
            character.right = box.right;
            character.top = box.top;
            character.bottom = box.bottom;
            // Every character of the glyph: a ligature gives its letters.
            it.GetUnicodeText(character.text);
            record.chars.Append(character);
        }
    }
    // Appended after both scopes have closed, and also when the text gave no glyphs, so a record
    // may have an empty character table.
    fResult->Append(record);
}

// --- the paths ---

GOVCollectPaths::GOVCollectPaths(GTable<GOVPathRecord>* result) : fResult(result) {
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

GOVCollectPaths::~GOVCollectPaths() = default;

void GOVCollectPaths::VisitPath(GOPath* path) {
    if (!path || !fResult) return;
    GOVPathRecord record;
    record.path = path;
    // Read at the moment of the visit, because the context changes as the walk goes on.
    GOContext::GetCurrentMatrix(record.matrix, 0, false);
    fResult->Append(record);
}
