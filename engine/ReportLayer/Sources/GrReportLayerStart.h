#pragma once
// Counted start and stop of the report layer: the first start starts the
// object model below and registers the layer's built-in texts; the stop
// that brings the count to zero stops the object model again.

// The object model's start result on the first call, true afterwards.
bool GrReportLayerStart();
bool GrReportLayerStop();
int GrReportLayerCount();
