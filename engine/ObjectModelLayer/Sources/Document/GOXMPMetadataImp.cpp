/*
 * Gives the abstract packet reader and writer its out-of-line virtual destructor.
 */
#include "GOXMPMetadataImp.h"

GOXMPMetadataImp::~GOXMPMetadataImp() = default;
