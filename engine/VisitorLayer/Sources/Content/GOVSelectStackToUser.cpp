/*
 * Rewrites the user-selection flag of each visited object from its current selection state.
 */
#include "GOVSelectStackToUser.h"

#include "GOClippingObject.h"
#include "GOFormContent.h"
#include "GOMarkedContainerContent.h"
#include "GOObject.h"
#include "GOPageContent.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"

GOVSelectStackToUser::GOVSelectStackToUser() : fHandler(this) {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClippingObject::kKind,
                         GOMarkedContainerContent::kKind, GOSubPath::kKind})
        fStrategy.AddTypes(GOTypeSet(kind));
    SetLevel(1);
    SetFailureLevel(1);
    SetAllowSignOff(false);
}

// The handler is made anew for this visitor; a copied one would stay tied to the other visitor,
// which may be gone first.
GOVSelectStackToUser::GOVSelectStackToUser(const GOVSelectStackToUser& other)
    : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVSelectStackToUser::~GOVSelectStackToUser() = default;

void GOVSelectStackToUser::VisitObject(GOObject* object) {
    if (!object) return;
    // Clearing matters as much as setting: a mark left by an earlier run would otherwise bring
    // back an object that is not selected now.
    if (object->IsSelected())
        object->SetFlags(kUserSelectedFlag);
    else
        object->ClearFlags(kUserSelectedFlag);
}
