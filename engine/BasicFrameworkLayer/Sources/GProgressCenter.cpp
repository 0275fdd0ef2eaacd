#include "GProgressCenter.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "GDefaultProgressCenter.h"
#include "GProgressor.h"

namespace {

// Steps are begun on any thread, so making the center on first use is
// locked. Replacing it belongs to start-up, shut-down and the host's own
// set-up, while no operation is running.
std::atomic<GProgressCenter*> gCurrent{nullptr};
std::mutex gCurrentLock;

}  // namespace

GProgressCenter::GProgressCenter() : fProgressor(nullptr) {}

GProgressCenter::~GProgressCenter() { delete fProgressor.exchange(nullptr); }

void GProgressCenter::SetProgressor(GProgressor* progressor) {
    ovplatform::CriticalSectionGuard guard(fProgressorLock);
    if (progressor == fProgressor.load()) return;
    delete fProgressor.exchange(progressor);
}

void GProgressCenter::ResetProgressor() {
    ovplatform::CriticalSectionGuard guard(fProgressorLock);
    if (GProgressor* progressor = fProgressor.load()) progressor->fPosition = -1;
}

void GProgressCenter::ReportProgress(double fraction) {
    ovplatform::CriticalSectionGuard guard(fProgressorLock);
    GProgressor* progressor = fProgressor.load();
    if (!progressor) return;
    const double position = std::trunc(fraction * progressor->GetRange());
    // Weights are the callers' numbers: keep a wild product inside the
    // position's range rather than converting it blindly.
    if (std::isnan(position)) return;
    int32_t value;
    if (position >= 2147483647.0)
        value = INT32_MAX;
    else if (position <= -2147483648.0)
        value = INT32_MIN;
    else
        value = static_cast<int32_t>(position);
    progressor->SetPosition(value);
}

GProgressCenter* GProgressCenter::GetDefault() {
    GProgressCenter* center = gCurrent.load(std::memory_order_acquire);
    if (center) return center;
    std::lock_guard<std::mutex> guard(gCurrentLock);
    center = gCurrent.load(std::memory_order_relaxed);
    if (!center) {
        center = new GDefaultProgressCenter();
        gCurrent.store(center, std::memory_order_release);
    }
    return center;
}

void GProgressCenter::SetDefault(GProgressCenter* center) {
    GProgressCenter* old;
    {
        std::lock_guard<std::mutex> guard(gCurrentLock);
        old = gCurrent.exchange(center, std::memory_order_acq_rel);
    }
    if (old != center) delete old;
}
