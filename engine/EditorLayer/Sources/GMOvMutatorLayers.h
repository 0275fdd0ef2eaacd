#pragma once
// The engine's tools layer: the counted start and stop of the editing
// layers of stored action lists and profiles and of the profile tools,
// which the engine's start-up and the editors of profiles and action lists
// share. The first start makes the file-database tool's settings, starts
// the layer of stored files (of the second format version), the visitor
// registry and the action tools' shared state (their two folders), enters
// the editors' and the layer's texts, gives the file database its profile
// and action-list clients, registers the check of the certified state and
// builds the interpreter's built-in data; the last stop undoes that in
// reverse, and resets the profile comparison. A stop without a start
// changes nothing.
// Starts and stops come from the program's start-up and shut-down on one
// thread; the count has no lock.
#include <cstdint>

#include "GPathName.h"

bool StartToolsLayer();
void StopToolsLayer();
// The two folders the action tools use; empty while the layer is stopped,
// and folders given then are taken up by the next start.
void SetToolFolders(const GPathName& first, const GPathName& second);
const GPathName& GetFirstToolFolder();
const GPathName& GetSecondToolFolder();

class GMOvMutatorLayers {
public:
    // The tools layer's start: false, with nothing counted, when the layer
    // of stored files or the visitor registry does not start.
    static bool Start() { return StartToolsLayer(); }
    static void Stop() { StopToolsLayer(); }
    static int32_t GetStartCount();
};
