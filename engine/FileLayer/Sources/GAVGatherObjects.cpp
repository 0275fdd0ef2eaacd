#include "GAVGatherObjects.h"

GAVGatherObjects::GAVGatherObjects(GTable<GAObject>& list) : fList(list) {}

GAVGatherObjects::~GAVGatherObjects() {}

void GAVGatherObjects::VisitObject(const GAObject& object) {
    if (object.IsIndirect()) fList.Append(object);
}
