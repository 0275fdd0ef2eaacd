/*
 * Defines the virtual destructor through which derived certificates can be deleted.
 */
#include "GX509CertificateImp.h"

GX509CertificateImp::~GX509CertificateImp() {}
