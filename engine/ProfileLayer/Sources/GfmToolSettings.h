#pragma once
// The settings of the file-database tool: held from the start of the tools
// layer to its stop. Each start begins from the defaults.
#include <cstdint>

struct GfmToolSettings {
    // The order the tool shows a new database's folders in (the file
    // database's manual or alphabetic mode).
    int32_t sortMode = 0;
};

// Makes the settings when none are held; a second start keeps them.
void GfmStartToolSettings();
// Frees the settings.
void GfmStopToolSettings();
// The settings, or null while the tool is stopped.
GfmToolSettings* GfmGetToolSettings();
