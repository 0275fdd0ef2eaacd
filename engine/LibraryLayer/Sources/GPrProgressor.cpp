/*
 * Default page progressor that ignores its reports and never requests a cancel.
 */
#include "GPrProgressor.h"

GPrProgressor::GPrProgressor() = default;

GPrProgressor::~GPrProgressor() = default;

bool GPrProgressor::ReportPage(double, int32_t, int32_t, int32_t) { return false; }
