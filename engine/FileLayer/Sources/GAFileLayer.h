#pragma once
// The file layer's part in the start and stop of the object layer: its own
// start counter, the cross-reference reader's keyword table, the object
// parser, the document factory and the merge strategy of saves. A program registers them once, before
// its first InitializeObjectLayer.
#include <cstdint>

// Installs the file layer's hooks into the object layer's start-up.
void RegisterFileLayer();

// The file layer's start counter (it cannot fail to start).
bool StartFileLayer();
void StopFileLayer();
int32_t GetFileLayerStartCount();
