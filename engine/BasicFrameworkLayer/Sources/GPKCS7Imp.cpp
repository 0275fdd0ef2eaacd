/*
 * Defines the virtual destructor, so deleting through the base runs the derived one.
 */
#include "GPKCS7Imp.h"

GPKCS7Imp::~GPKCS7Imp() {}
