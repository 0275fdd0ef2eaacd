/*
 * Supplies the fallback behaviour of a visitor: a begin or end visit that is not overridden hands
 * the object to the visit of a more general class, until an override or the end of the chain is
 * reached. An untouched begin visit finally answers true, so the traversal descends; an untouched
 * end visit does nothing. ContentObject, Content, Page and Document each end a chain of their own,
 * so overriding the visit of one shows nothing of the others.
 */
#include "Visitor.h"

#include "ContentClasses.h"

namespace KvelDoc {

void Visitable::AcceptChildren(VisitorBase&) {}

// Pure virtual in the class, yet the body is required: destructors of derived visitors call it.
VisitorBase::~VisitorBase() = default;

bool VisitorBase::VisitForm(Form& object) { return VisitGroup(object); }
bool VisitorBase::VisitLayer(Layer& object) { return VisitGroup(object); }
bool VisitorBase::VisitMarkedGroup(MarkedGroup& object) { return VisitGroup(object); }
bool VisitorBase::VisitGroup(Group& object) { return VisitBlendable(object); }
bool VisitorBase::VisitText(Text& object) { return VisitStrokable(object); }
// With nothing overridden, a path goes through Shape, Strokable, Fillable, Blendable, Clippable,
// Transformable and Selectable to ContentObject. An override ends the forwarding there: a visitor
// overriding both VisitPath and VisitShape gets a path only in VisitPath, unless that calls the
// base version.
bool VisitorBase::VisitPath(Path& object) { return VisitShape(object); }
bool VisitorBase::VisitShape(Shape& object) { return VisitStrokable(object); }
bool VisitorBase::VisitStrokable(Strokable& object) { return VisitFillable(object); }
bool VisitorBase::VisitFillable(Fillable& object) { return VisitBlendable(object); }
bool VisitorBase::VisitBlendable(Blendable& object) { return VisitClippable(object); }
bool VisitorBase::VisitClippable(Clippable& object) { return VisitTransformable(object); }
bool VisitorBase::VisitTransformable(Transformable& object) { return VisitSelectable(object); }
bool VisitorBase::VisitSelectable(Selectable& object) { return VisitContentObject(object); }
bool VisitorBase::VisitContentObject(ContentObject&) { return true; }
bool VisitorBase::VisitFormContent(FormContent& object) { return VisitContent(object); }
bool VisitorBase::VisitPageContent(PageContent& object) { return VisitContent(object); }
bool VisitorBase::VisitContent(Content&) { return true; }
bool VisitorBase::VisitPage(Page&) { return true; }
bool VisitorBase::VisitDocument(Document&) { return true; }

void VisitorBase::LeaveForm(Form& object) { LeaveGroup(object); }
void VisitorBase::LeaveLayer(Layer& object) { LeaveGroup(object); }
void VisitorBase::LeaveMarkedGroup(MarkedGroup& object) { LeaveGroup(object); }
// End visits forward independently of begin visits: overriding VisitGroup alone still sends the
// group's end visit on to LeaveBlendable.
void VisitorBase::LeaveGroup(Group& object) { LeaveBlendable(object); }
void VisitorBase::LeaveText(Text& object) { LeaveStrokable(object); }
void VisitorBase::LeavePath(Path& object) { LeaveShape(object); }
void VisitorBase::LeaveShape(Shape& object) { LeaveStrokable(object); }
void VisitorBase::LeaveStrokable(Strokable& object) { LeaveFillable(object); }
void VisitorBase::LeaveFillable(Fillable& object) { LeaveBlendable(object); }
void VisitorBase::LeaveBlendable(Blendable& object) { LeaveClippable(object); }
void VisitorBase::LeaveClippable(Clippable& object) { LeaveTransformable(object); }
void VisitorBase::LeaveTransformable(Transformable& object) { LeaveSelectable(object); }
void VisitorBase::LeaveSelectable(Selectable& object) { LeaveContentObject(object); }
void VisitorBase::LeaveContentObject(ContentObject&) {}
void VisitorBase::LeaveFormContent(FormContent& object) { LeaveContent(object); }
void VisitorBase::LeavePageContent(PageContent& object) { LeaveContent(object); }
void VisitorBase::LeaveContent(Content&) {}
void VisitorBase::LeavePage(Page&) {}
void VisitorBase::LeaveDocument(Document&) {}

}  // namespace KvelDoc
