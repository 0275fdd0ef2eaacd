#include "GcwCertifyWorkflowInterface.h"

#include "GcwSharedEditingInterface.h"

namespace {
GcwCertifyWorkflowInterface* gcwWorkflow = nullptr;
GcwSharedEditingInterface* gcwSharedEditing = nullptr;

// Clears the slot before the old object goes, so that its destructor finds
// the slot already empty.
template <class T>
void GcwReplace(T*& slot, T* object) {
    if (object == slot) return;
    T* old = slot;
    slot = object;
    delete old;
}
}  // namespace

GcwCertifyWorkflowInterface* GetCertifyWorkflow() { return gcwWorkflow; }

bool HasCertifyWorkflow() { return gcwWorkflow != nullptr; }

void SetCertifyWorkflow(GcwCertifyWorkflowInterface* workflow) { GcwReplace(gcwWorkflow, workflow); }

GcwSharedEditingInterface* GetSharedEditing() { return gcwSharedEditing; }

void SetSharedEditing(GcwSharedEditingInterface* editing) { GcwReplace(gcwSharedEditing, editing); }
