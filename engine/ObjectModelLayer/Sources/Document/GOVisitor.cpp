/*
 * Defines the virtual destructor, so visitors can be deleted through a base pointer.
 */
#include "GOVisitor.h"

GOVisitor::~GOVisitor() = default;
