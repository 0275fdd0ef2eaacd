/*
 * Hands an object's own matrix, read afresh at each call, to ChangeOwnMatrix and passes that
 * method's result back. A null object gives 0.
 */
#include "GOVOwnMatrixChange.h"

#include "GOClipText.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GOPathBase.h"

int32_t GOVOwnMatrixChange::ChangeElement(GOElement* object) {
    // Paths are taken by their geometry.
    if (!object || dynamic_cast<GOPathBase*>(object)) return 0;
    Matrix own;
    object->GetMatrix(own);
    return ChangeOwnMatrix(object, own);
}

int32_t GOVOwnMatrixChange::ChangePathBase(GOPathBase* object) {
    if (!object || !WhollySelected(object)) return 0;
    // ChangeOwnMatrix takes a GOContentObject, so a path that is not one too is left unchanged.
    auto* content = dynamic_cast<GOContentObject*>(object);
    if (!content) return 0;
    Matrix own;
    object->GetMatrix(own);
    return ChangeOwnMatrix(content, own);
}

int32_t GOVOwnMatrixChange::ChangeClipText(GOClipText* object) {
    if (!object) return 0;
    Matrix own;
    object->GetMatrix(own);
    return ChangeOwnMatrix(object, own);
}
