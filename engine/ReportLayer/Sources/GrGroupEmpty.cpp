/*
 * Makes a new empty group, which the header's Clone uses too.
 */
#include "GrGroupEmpty.h"

GAutoPtr<GrValueGroup> GrGroupEmpty::NewEmpty() const { return GAutoPtr<GrValueGroup>(new GrGroupEmpty()); }
