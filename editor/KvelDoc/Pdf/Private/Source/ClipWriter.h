#pragma once
// Clipping children of editable groups turned into engine clipping objects:
// a text becomes a clip text, a shape a clip path, a group of texts one
// text clipping group, any other clipping group one clip path of the
// group's outline. The elements the children were written with before are
// reused where they can be.
#include "ClipLists.h"
#include "GSharedObject.h"
#include "Geometry.h"

class GOClippingObject;
class GOTextClippingGroup;

namespace KvelDoc {

class ContentObject;
class Group;
class PdfContentCreator;
class Shape;
class Text;

class ClipCreator {
public:
    ClipCreator(PdfContentCreator& creator, const KvelObj::Transformation& base, bool markAll)
        : fCreator(creator), fBase(base), fMarkAll(markAll) {}

    // A clipping child of a group.
    ClipList CreateClipFor(ContentObject& child);
    // The clip of one object, clipping or not.
    ClipList CreateClip(ContentObject& object);
    ClipList CreateClipText(Text& text);
    ClipList CreateClipPath(Shape& shape);
    // One clip path of the group's outline, made anew every time; the
    // group's members lose their own elements.
    ClipList CreateOutlineClip(Group& group);
    static bool IsTextOnly(ContentObject& object);

private:
    PdfContentCreator& fCreator;
    KvelObj::Transformation fBase;
    bool fMarkAll;
};

// One clipping object of two. A clipping group `a` or `b` takes the other
// in, but only as a copy when it may be shared: the clip an element holds
// is never changed under it.
GSharedObject<GOClippingObject> CombineClips(const GSharedObject<GOClippingObject>& a,
                                             const GSharedObject<GOClippingObject>& b);

}  // namespace KvelDoc
