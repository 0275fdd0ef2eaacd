#include "GOCloneStrategyShallow.h"

GOCloneStrategyShallow::GOCloneStrategyShallow() : GOCloneStrategy(GADoc(), nullptr) {}

GOCloneStrategyShallow::~GOCloneStrategyShallow() = default;

GOClippingObject* GOCloneStrategyShallow::CloneClip(GOClippingObject* clip) { return clip; }

GOResource* GOCloneStrategyShallow::CloneResource(GOResource* resource) { return resource; }
