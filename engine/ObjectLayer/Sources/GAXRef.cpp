/*
 * Defines the virtual destructor through which implementations of the interface are destroyed.
 */
#include "GAXRef.h"

GAXRef::~GAXRef() = default;
