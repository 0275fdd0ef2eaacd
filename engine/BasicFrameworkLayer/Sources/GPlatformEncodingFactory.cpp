/*
 * Keeps one process-wide encoding factory, made on demand or handed in by a caller. Once a factory
 * is set, reading it takes no lock; creating and replacing it share one lock. After a null is set,
 * the next request makes the platform's own again.
 */
#include "GPlatformEncodingFactory.h"

#include <atomic>
#include <mutex>

#include "PWinPlatformEncodingFactory.h"

namespace {

std::atomic<GPlatformEncodingFactory*> gFactory{nullptr};
std::mutex gFactoryLock;

}  // namespace

GPlatformEncodingFactory::~GPlatformEncodingFactory() {}

GPlatformEncodingFactory* GPlatformEncodingFactory::Instance() {
    GPlatformEncodingFactory* factory = gFactory.load(std::memory_order_acquire);
    if (factory) return factory;
    std::lock_guard<std::mutex> lock(gFactoryLock);
    // Checked again under the lock, since another thread may have made the factory after the first
    // load.
    factory = gFactory.load(std::memory_order_relaxed);
    if (!factory) {
        factory = new PWinPlatformEncodingFactory();
        gFactory.store(factory, std::memory_order_release);
    }
    return factory;
}

void GPlatformEncodingFactory::SetInstance(GPlatformEncodingFactory* factory) {
    GPlatformEncodingFactory* old;
    {
        std::lock_guard<std::mutex> lock(gFactoryLock);
        old = gFactory.exchange(factory, std::memory_order_acq_rel);
    }
    // Setting the current factory again must not destroy it.
    if (old != factory) delete old;
}
