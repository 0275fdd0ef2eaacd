/*
 * Keeps the single process-wide factory in a function-local static, made on first use and empty
 * until one is set.
 */
#include "GotGrabToolFactory.h"

#include <memory>

namespace {
std::unique_ptr<GotGrabToolFactory>& GotGrabInstalledFactory() {
    static std::unique_ptr<GotGrabToolFactory> factory;
    return factory;
}
}  // namespace

GotGrabTool::~GotGrabTool() = default;
GotGrabToolFactory::~GotGrabToolFactory() = default;

void SetGrabToolFactory(GotGrabToolFactory* factory) {
    std::unique_ptr<GotGrabToolFactory>& installed = GotGrabInstalledFactory();
    // Resetting to the pointer already held would delete the factory still in use.
    if (installed.get() != factory) installed.reset(factory);
}

GotGrabToolFactory* GetGrabToolFactory() { return GotGrabInstalledFactory().get(); }
