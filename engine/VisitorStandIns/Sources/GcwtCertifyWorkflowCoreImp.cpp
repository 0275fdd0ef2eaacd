/*
 * Supplies two process-wide cores with fixed answers: the query and both operations ignore their
 * arguments and return false.
 */
#include "GcwtCertifyWorkflowCoreImp.h"


GcwtCertifyWorkflowCoreImp& GcwtCertifyWorkflowCoreImp::Instance() {
    static GcwtCertifyWorkflowCoreImp core;
    return core;
}

bool GcwtCertifyWorkflowCoreImp::IsCertified(const GADoc&) const { return false; }

bool GcwtCertifyWorkflowCoreImp::RemoveCertifiedInfo(GADoc&) { return false; }

GcwtSharedEditingCoreImp& GcwtSharedEditingCoreImp::Instance() {
    static GcwtSharedEditingCoreImp core;
    return core;
}

// False tells the caller that no version was set here.
bool GcwtSharedEditingCoreImp::ChangeVersion(GADoc&, int32_t, int32_t) { return false; }
