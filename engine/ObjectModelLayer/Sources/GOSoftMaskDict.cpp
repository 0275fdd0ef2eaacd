#include "GOSoftMaskDict.h"

GOSoftMaskDict::~GOSoftMaskDict() = default;

GOContent* GOSoftMaskDict::GetContent() { return nullptr; }

void GOSoftMaskDict::WriteBack() {}
