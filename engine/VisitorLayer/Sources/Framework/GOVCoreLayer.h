#pragma once
// The counted start and stop of the core editing visitors' layer: the
// support layer below is started first; the first start registers the six
// classes of the layer (the matrix change, the split in characters, the
// annotation remover, the default remover, the last-added marker and the
// type selection, 18 prototypes), the last stop deletes them again.
#include <cstdint>

bool GOVCoreLayerStart();
void GOVCoreLayerStop();
int32_t GOVCoreLayerCount();
