/*
 * Defines the virtual destructor that destroying any implementation runs through.
 */
#include "GSessionInfo.h"

GSessionInfo::~GSessionInfo() {}
