/*
 * Pushes one object on its walk stack in the constructor and pops that stack in the destructor,
 * with the kind kept in fWord to tell which one. For a content, the constructor also works out the
 * CTM from the enclosing one and from the content's owner, according to the kind of content. The
 * destructor removes whatever is on top instead of looking for its own object, so scopes must end
 * in the reverse order of their creation.
 */
#include "GOContextScope.h"

#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOContext.h"
#include "GOContent.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOTilingColorSpace.h"

namespace {

bool GOScopeIsKind(const GOContent* content, int32_t kind) {
    return content->GetTypeSet().Intersects(GOTypeSet(kind));
}

// An empty table is left alone, as it may be after GOContext::Reset.
template <class T>
void GOScopePop(GTable<T>& table) {
    if (!table.IsEmpty()) table.RemoveAt(table.Count() - 1);
}

template <class T>
T GOScopeTop(const GTable<T>& table) {
    return table.IsEmpty() ? T() : table[table.Count() - 1];
}

}  // namespace

GOContextScope::GOContextScope(GODocument* document) : fWord(kDocument) {
    GOContext::State& s = GOContext::TheState();
    // The push comes first: if it throws, the current document is unchanged, and no destructor
    // runs for the unfinished scope.
    s.documents.Append(document);
    s.current = document;
}

GOContextScope::GOContextScope(GOPage* page) : fWord(kPage) { GOContext::TheState().pages.Append(page); }

GOContextScope::GOContextScope(GOForm* form) : fWord(kForm) { GOContext::TheState().forms.Append(form); }

GOContextScope::GOContextScope(GOAnnotation* annotation) : fWord(kAnnotation) {
    GOContext::TheState().annotations.Append(annotation);
}

GOContextScope::GOContextScope(GOContentObject* element) : fWord(kElement) {
    GOContext::TheState().elements.Append(element);
}

GOContextScope::GOContextScope(GODeviceNSpace* space) : fWord(kColorSpace) {
    GOContext::TheState().spaces.Append(space);
}

GOContextScope::GOContextScope(GOContent* content) : fWord(kContent) {
    GOContext::State& s = GOContext::TheState();
    typedef GOContext::Matrix Matrix;
    // The enclosing content's CTM.
    Matrix m = GOScopeTop(s.matrices);
    bool patternLike = false;
    if (!content) {
    } else if (GOScopeIsKind(content, 6)) {
        // Starts afresh from the identity, so the CTM of an enclosing walk has no influence on
        // this content.
        m = Matrix();
    } else if (GOScopeIsKind(content, 7)) {
        const GOForm* form = dynamic_cast<const GOForm*>(content->GetOwner());
        if (form) {
            Matrix product;
            form->GetFormMatrix(product);
            Matrix element;
            form->GetMatrix(element);
            // Concat adds a step that is applied later, so the order is form matrix, GetMatrix,
            // enclosing CTM. If the first doubles and the second shifts x by 10, x = 1 becomes 2
            // and then 12; the other way round it would be 22.
            product.Concat(element);
            product.Concat(m);
            m = product;
        }
    } else if (GOScopeIsKind(content, 9)) {
        const GOTilingColorSpace* pattern = dynamic_cast<const GOTilingColorSpace*>(content->GetOwner());
        Matrix product;
        // Without such an owner the product stays the identity, and the enclosing CTM is kept.
        if (pattern) pattern->GetPatternMatrix(product);
        product.Concat(m);
        m = product;
        patternLike = true;
    } else if (GOScopeIsKind(content, 8)) {
        // Only counted: this kind keeps the enclosing CTM unchanged.
        patternLike = true;
    } else if (GOScopeIsKind(content, 10)) {
        // Has to be read before the content is pushed below; afterwards CurrentElement could look
        // into the new content instead of the enclosing one.
        const GOElement* owner = dynamic_cast<const GOElement*>(GOContext::CurrentElement());
        if (owner) {
            Matrix product;
            owner->GetSoftMaskMatrix(product);
            product.Concat(m);
            m = product;
        }
        patternLike = true;
    } else if (GOScopeIsKind(content, 83)) {
        // The appearance matrix first, then the map of the box it makes of
        // the BBox onto the annotation's Rect: a scaled or turned
        // appearance still lands on its Rect.
        const GOAnnotationAppearance* appearance = dynamic_cast<const GOAnnotationAppearance*>(content->GetOwner());
        Matrix product;
        // Null when no annotation is being walked, as the bottom entry is null; the appearance
        // matrix is then used without placement on a Rect.
        const GOAnnotation* annotation = GOScopeTop(s.annotations);
        if (appearance && annotation) {
            GOContext::Rect rect;
            annotation->GetRect(rect);
            appearance->GetPlacement(rect, product);
        } else if (appearance) {
            appearance->GetMatrix(product);
        }
        product.Concat(m);
        m = product;
    }
    // Both pushes or neither: room for the matrix is made before the
    // content goes on, so that the second push cannot fail.
    if (s.matrices.Count() == s.matrices.Capacity())
        s.matrices.Reserve(s.matrices.Capacity() < 2 ? 2 : 2 * s.matrices.Capacity());
    s.contents.Append(content);
    s.matrices.Append(m);
    // Counted after both pushes, so a push that throws leaves the count right. The bit in fWord
    // lets the destructor undo it without asking the content for its kind again.
    if (patternLike) {
        ++s.patternLike;
        fWord |= kCountedPatternLike;
    }
}

GOContextScope::~GOContextScope() {
    GOContext::State& s = GOContext::TheState();
    switch (GetKind()) {
        case kDocument:
            GOScopePop(s.documents);
            // The enclosing document becomes current again: with [null, A, B], ending B's scope
            // brings back A, and ending A's brings back null.
            s.current = GOScopeTop(s.documents);
            break;
        case kPage:
            GOScopePop(s.pages);
            break;
        case kForm:
            GOScopePop(s.forms);
            break;
        case kAnnotation:
            GOScopePop(s.annotations);
            break;
        case kContent:
            if ((fWord & kCountedPatternLike) && s.patternLike > 0) --s.patternLike;
            GOScopePop(s.contents);
            GOScopePop(s.matrices);
            break;
        case kElement:
            GOScopePop(s.elements);
            break;
        case kColorSpace:
            GOScopePop(s.spaces);
            break;
    }
}
