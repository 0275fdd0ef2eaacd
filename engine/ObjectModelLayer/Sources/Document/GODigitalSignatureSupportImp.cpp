/*
 * Gives the abstract signature-field interface its out-of-line virtual destructor.
 */
#include "GODigitalSignatureSupportImp.h"

GODigitalSignatureSupportImp::~GODigitalSignatureSupportImp() = default;
