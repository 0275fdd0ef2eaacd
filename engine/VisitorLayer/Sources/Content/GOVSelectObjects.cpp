/*
 * Selects exactly the objects handed to the constructor, matched by address through a hash set.
 */
#include "GOVSelectObjects.h"

GOVSelectObjects::GOVSelectObjects(const GTable<GOObject*>& objects) {
    for (int32_t i = 0; i < objects.Count(); ++i) fObjects.insert(objects[i]);
    SetGroupingClass(kGroupAnywhere);
}

bool GOVSelectObjects::SelectObject(GOObject* object) { return object && fObjects.count(object) != 0; }
