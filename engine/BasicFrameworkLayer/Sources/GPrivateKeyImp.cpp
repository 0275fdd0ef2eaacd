#include "GPrivateKeyImp.h"

GPrivateKeyImp::~GPrivateKeyImp() {}
