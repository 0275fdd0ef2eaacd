/*
 * Defines the virtual destructor of the abstract address interface out of line.
 */
#include "GNNetworkConfigurationImp.h"

GNNetworkConfigurationImp::~GNNetworkConfigurationImp() = default;
