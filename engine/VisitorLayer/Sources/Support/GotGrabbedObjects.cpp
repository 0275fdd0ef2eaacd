/*
 * Defines the destructor, which gives up one share of the table.
 */
#include "GotGrabbedObjects.h"

GotGrabbedObjects::~GotGrabbedObjects() = default;
