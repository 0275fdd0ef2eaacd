#include "GNFactory.h"

GNFactory::~GNFactory() = default;
