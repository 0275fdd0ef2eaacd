#pragma once
// The English texts of the colour side: family names and the descriptions
// of separations and DeviceN spaces (1130500 to 1130563), registered with
// the start-up texts of the model.
#include <cstdint>

#include "GString.h"

// Registers the texts for "enUS"; ids that have a text keep it.
void GORegisterColorStrings();
// The engine's text of `id` (registering the table first when needed).
GString GOGetColorString(int32_t id);
