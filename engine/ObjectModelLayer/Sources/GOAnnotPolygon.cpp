/*
 * Supplies the out-of-line destructor; everything else is inline in the header.
 */
#include "GOAnnotPolygon.h"

GOAnnotPolygon::~GOAnnotPolygon() = default;

