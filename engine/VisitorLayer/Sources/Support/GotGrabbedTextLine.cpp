/*
 * Defines the destructor, which gives up one share of the template.
 */
#include "GotGrabbedTextLine.h"

GotGrabbedTextLine::~GotGrabbedTextLine() = default;
