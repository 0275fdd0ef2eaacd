#pragma once
// The engine's implementation factory, over the native PDF object layer.
#include "GOObjectImpFactory.h"

class GONativeObjectImpFactory : public GOObjectImpFactory {
public:
    ~GONativeObjectImpFactory() override;
};
