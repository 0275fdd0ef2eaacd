/*
 * Gives the shared open-file base its out-of-line virtual destructor.
 */
#include "GCommonFileImp.h"

GCommonFileImp::~GCommonFileImp() {}
