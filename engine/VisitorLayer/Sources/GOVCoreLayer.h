#pragma once
// The core editing visitors' counted start and stop, with the visitor
// layer's. It registers nothing yet: the core editing visitors come with
// their own layer.
#include <cstdint>

bool GOVCoreLayerStart();
void GOVCoreLayerStop();
int32_t GOVCoreLayerCount();
