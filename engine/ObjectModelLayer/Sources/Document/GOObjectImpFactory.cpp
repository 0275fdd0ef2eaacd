#include "GOObjectImpFactory.h"

GOObjectImpFactory::~GOObjectImpFactory() = default;
