#include "GOSoftMaskDict.h"

GOSoftMaskDict::~GOSoftMaskDict() = default;
