#pragma once
// Copy and paste within the editor: copied objects live in the document
// model itself, in the pasteboard content, moved so that the reference point
// the caller gives becomes the origin. Pasting clones them back out with the
// same visitor.
#include <boost/function.hpp>

#include <memory>
#include <vector>

#include "CopyContext.h"
#include "Geometry.h"
#include "Visitor.h"

namespace KvelDoc {

class Content;
class ContentObject;
class Group;
class Transformable;

using CloningPredicate = boost::function<bool(ContentObject&)>;

// Clones every object the predicate chooses into the target content (or the
// target group, when one is given), moved by destination minus source. A
// chosen object is cloned with everything below it; an object not chosen is
// looked into, so that chosen objects inside it are cloned alone, placed
// on the page where they were.
class CloningVisitor : public VisitorBase, public Visitor<ContentObject> {
public:
    CloningVisitor(Content& target, CloningPredicate predicate, Group* targetGroup, const KvelObj::Point& source,
                   const KvelObj::Point& destination);

    bool VisitTransformable(Transformable& object) override;
    bool VisitContentObject(ContentObject& object) override;
    bool Visit(ContentObject& object) override { return VisitContentObject(object); }

private:
    void Append(ContentObject* clone);

    Content* fTarget;
    CloningPredicate fPredicate;
    Group* fTargetGroup;
    KvelObj::Point fSource;
    KvelObj::Point fDestination;
    CopyContext fContext;
};

// Where the pasteboard lives: the first page's content of the editor's
// scratch document. Until one is installed, asking for the pasteboard
// raises std::logic_error.
using PasteboardSource = boost::function<Content*()>;
void SetPasteboardSource(PasteboardSource source);

Content& PasteboardContent();
bool IsPasteboardEmpty();
// Empties the pasteboard, then clones the chosen objects of the visitable
// into it, the reference point moved to the origin.
void CopyToPasteboard(Visitable& visitable, CloningPredicate predicate, const KvelObj::Point& reference);
// The pasteboard's top-level objects in order, owned by the pasteboard.
std::vector<ContentObject*> PasteboardObjects();

}  // namespace KvelDoc
