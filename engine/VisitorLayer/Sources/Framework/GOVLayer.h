#pragma once
// The visitor layer's counted start and stop. Every start first starts the
// support layer, the rendering tools and the core editing layer; only the
// first start registers the engine's message tables and runs every
// registration function once, in the order they were added, keeping the
// blocks they make; only the last stop destroys those blocks (deleting every
// prototype) before the lower layers are stopped. Each start that returned
// true, or that passed an exception of a registration function on, is
// matched by one stop. Starts and stops come from one thread.
#include <cstdint>

class GOVRegistrationBlock;

// A registration function makes the block of one class: the block's register
// function files the class's prototypes.
typedef GOVRegistrationBlock* (*GOVRegistrationFunction)();

// False, with nothing registered or counted, when a lower layer does not
// start.
bool GOVLayerStart();
// A stop without a matching start changes nothing.
void GOVLayerStop();
int32_t GOVLayerCount();

// The layers above add their classes' registration functions, in a fixed
// order, before the first start; the next first start runs them. Adding a
// function already listed changes nothing; removing one takes it off the
// list for later first starts.
void GOVAddRegistrationFunction(GOVRegistrationFunction function);
void GOVRemoveRegistrationFunction(GOVRegistrationFunction function);
