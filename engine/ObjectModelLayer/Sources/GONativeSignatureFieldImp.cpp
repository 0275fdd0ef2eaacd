/*
 * Destroys a native field implementation without deleting the signature field served.
 */
#include "GONativeSignatureFieldImp.h"

GONativeSignatureFieldImp::~GONativeSignatureFieldImp() = default;
