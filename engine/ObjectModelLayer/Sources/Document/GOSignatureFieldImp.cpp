/*
 * Holds the out-of-line virtual destructor through which fields delete their verifier.
 */
#include "GOSignatureFieldImp.h"

GOSignatureFieldImp::~GOSignatureFieldImp() = default;
