#include "GProcessInfo.h"

#include <atomic>

namespace {

std::atomic<GProcessInfo*> gProcessInfo{nullptr};

}  // namespace

GProcessInfo::~GProcessInfo() {}

GProcessInfo* GProcessInfo::Instance() { return gProcessInfo.load(std::memory_order_acquire); }

void GProcessInfo::SetInstance(GProcessInfo* info) {
    GProcessInfo* old = gProcessInfo.exchange(info, std::memory_order_acq_rel);
    if (old != info) delete old;
}
