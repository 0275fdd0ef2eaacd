/*
 * Gives the stateless metadata implementation its destructor, defined out of line.
 */
#include "GONativeXMPMetadataImp.h"

GONativeXMPMetadataImp::~GONativeXMPMetadataImp() = default;
