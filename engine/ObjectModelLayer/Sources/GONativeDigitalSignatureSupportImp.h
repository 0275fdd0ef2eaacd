#pragma once
// Digital-signature support over the native PDF object layer; it keeps no state.
#include "GODigitalSignatureSupportImp.h"

class GONativeDigitalSignatureSupportImp : public GODigitalSignatureSupportImp {
public:
    ~GONativeDigitalSignatureSupportImp() override;
};
