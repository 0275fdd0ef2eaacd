#pragma once
// The counted start and stop of the engine layer of reports and visitors:
// the first start starts the report layer and then the visitor layer, the
// last stop stops them in reverse. The certify workflow's tools layer sits
// below and calls them once it has been handed them.
#include <cstdint>

// False, with nothing counted, when a layer does not start. An exception of
// the visitor layer's start passes on with both layers stopped again.
bool GrProcessingLayerStart();
// A stop without a matching start changes nothing.
void GrProcessingLayerStop();
int32_t GrProcessingLayerCount();
// Hands the start and the stop to the certify workflow's tools layer.
void GrRegisterProcessingLayer();
