/*
 * Keeps the process-wide object in one atomic pointer, so each replaced object is handed to
 * exactly one caller for deletion.
 */
#include "GSystemInfo.h"

#include <atomic>

#include "GFileSystem.h"
#include "GPathName.h"

namespace {

std::atomic<GSystemInfo*> gSystemInfo{nullptr};

}  // namespace

GSystemInfo::~GSystemInfo() {}

GSystemInfo* GSystemInfo::Instance() { return gSystemInfo.load(std::memory_order_acquire); }

void GSystemInfo::SetInstance(GSystemInfo* info) {
    GSystemInfo* old = gSystemInfo.exchange(info, std::memory_order_acq_rel);
    // Installing the current object again must not delete it.
    if (old != info) delete old;
}

GPathName GSystemInfo::FindLibrary(const GPathName& folder, const GString& name) const {
    return GFileSystem::FindLibrary(folder, name);
}
