#include "GAObjectImp.h"

GAObjectImp::~GAObjectImp() {}
