#include "GcwClientObserver.h"

#include "GcwCertifyWorkflowInterface.h"

GcwClientObserver::~GcwClientObserver() {
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    for (int32_t i = fTypeIds.Count() - 1; i >= 0; --i) {
        if (workflow) workflow->RemoveObserver(this, fTypeIds[i]);
        fTypeIds.RemoveAt(i);
    }
}

void GcwClientObserver::Observe(const GBuffer& typeId) {
    if (GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow()) workflow->AddObserver(this, typeId);
    fTypeIds.Append(typeId);
}
