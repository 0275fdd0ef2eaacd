/*
 * Gives the abstract mail sender's virtual destructor its one definition.
 */
#include "GNSendEmailImp.h"

GNSendEmailImp::~GNSendEmailImp() = default;
