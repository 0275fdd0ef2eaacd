/*
 * Passes the selection of sub-paths up to their path: the search stops at the first sub-path that
 * is selected.
 */
#include "GOVSelectPathFromSubPath.h"

#include "GOPath.h"
#include "GOSubPath.h"
#include "GOValueDict.h"

GOVSelectPathFromSubPath::GOVSelectPathFromSubPath(int32_t mode) : fMode(mode) { SetIdentityNumber(-1); }

void GOVSelectPathFromSubPath::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fMode); }

void GOVSelectPathFromSubPath::LoadParameters(const GOValueDict& stored) { stored.GetLong(0, fMode); }

bool GOVSelectPathFromSubPath::SelectPath(GOPath* object) {
    if (!object) return false;
    for (int32_t i = 0; i < object->GetSubPathCount(); ++i) {
        const GOSubPath* subPath = object->GetSubPath(i);
        if (subPath && subPath->IsSelected()) return true;
    }
    return false;
}

// Giving the current state back as the answer lets SelectPath read it from this step's entry.
bool GOVSelectPathFromSubPath::SelectSubPath(GOSubPath* object) { return object && object->IsSelected(); }
