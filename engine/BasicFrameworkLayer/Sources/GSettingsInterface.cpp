/*
 * Supplies the destructor body that implementations of the interface link against.
 */
#include "GSettingsInterface.h"

GSettingsInterface::~GSettingsInterface() {}
