/*
 * Selects an object when its user-selection flag is set; null never matches.
 */
#include "GOVSelectFromUser.h"

#include "GOObject.h"

bool GOVSelectFromUser::SelectObject(GOObject* object) {
    return object && (object->GetFlags() & kUserSelection) != 0;
}
