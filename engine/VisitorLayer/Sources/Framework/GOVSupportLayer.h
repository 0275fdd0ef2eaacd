#pragma once
// The support layer's counted start and stop. Every start first starts the
// object model (and through it the framework, the object and font layers);
// only the first start does the layer's own work: the PDF/A schema
// tables, its letter texts, the output-intent profile cache, the
// profile-record cache and the visitor prototypes of the selection
// operators and of the last-added selection.
// The last stop undoes it in reverse. Starts and stops come from start-up
// and shut-down on one thread.
#include <cstdint>

// False, with nothing counted, when a lower layer does not start.
bool GOVSupportLayerStart();
// A stop without a matching start changes nothing.
void GOVSupportLayerStop();
// How many starts are outstanding.
int32_t GOVSupportLayerCount();
