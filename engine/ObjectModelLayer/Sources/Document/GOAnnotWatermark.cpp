/*
 * Defines the watermark annotation's destructor; the accessors are inline in the header.
 */
#include "GOAnnotWatermark.h"

GOAnnotWatermark::~GOAnnotWatermark() = default;

