#include "GOVScope.h"

GOVScope::~GOVScope() = default;
