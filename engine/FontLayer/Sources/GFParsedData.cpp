/*
 * Defines the virtual destructor that lets parsed results be deleted through base pointers.
 */
#include "GFParsedData.h"

GFParsedData::~GFParsedData() = default;
