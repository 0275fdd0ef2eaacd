/*
 * Keeps one owned callback in a function-local static, created on first use.
 */
#include "GCallbackAssert.h"

#include <memory>

namespace {
struct InstalledCallback {
    std::unique_ptr<GCallbackAssert> callback;
    bool installed = false;
};

InstalledCallback& TheInstalled() {
    static InstalledCallback installed;
    return installed;
}
}  // namespace

GCallbackAssert::~GCallbackAssert() = default;

void GCallbackAssert::Install(GCallbackAssert* callback) {
    InstalledCallback& installed = TheInstalled();
    // Installing the same pointer again must not delete the object still in use.
    if (installed.callback.get() != callback) installed.callback.reset(callback);
    // Set even for a null callback, so IsInstalled can be true while Installed returns null.
    installed.installed = true;
}

bool GCallbackAssert::IsInstalled() { return TheInstalled().installed; }

GCallbackAssert* GCallbackAssert::Installed() { return TheInstalled().callback.get(); }
