/*
 * Holds an action's category bits, all of them set until SetCertifyCategory replaces them.
 */
#include "GOVisitorCertify.h"

GOVisitorCertify::~GOVisitorCertify() = default;

uint32_t GOVisitorCertify::GetCertifyCategory() const { return fCategory; }
