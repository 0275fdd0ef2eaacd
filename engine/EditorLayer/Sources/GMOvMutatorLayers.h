#pragma once
// The counted start and stop of the editing layers of stored action lists
// and profiles: the first start starts the layer of stored files, enters the
// editors' texts and gives the file database its action-list and profile
// clients; the last stop empties the registry of file-database clients and
// stops the layer again.
// Starts and stops come from the program's start-up and shut-down on one
// thread; the count has no lock.
#include <cstdint>

class GMOvMutatorLayers {
public:
    // False, with nothing counted, when the layer of stored files does not
    // start.
    static bool Start();
    // A stop without a matching start changes nothing.
    static void Stop();
    static int32_t GetStartCount();
};
