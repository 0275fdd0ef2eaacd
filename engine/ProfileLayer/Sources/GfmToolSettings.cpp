/*
 * Holds the single settings object in a function-local static, so it exists only between start and
 * stop, and pointers to it end with the stop.
 */
#include "GfmToolSettings.h"

#include <memory>

namespace {

std::unique_ptr<GfmToolSettings>& FtHeld() {
    static std::unique_ptr<GfmToolSettings> settings;
    return settings;
}

}  // namespace

void GfmStartToolSettings() {
    if (!FtHeld()) FtHeld().reset(new GfmToolSettings());
}

void GfmStopToolSettings() { FtHeld().reset(); }

GfmToolSettings* GfmGetToolSettings() { return FtHeld().get(); }
