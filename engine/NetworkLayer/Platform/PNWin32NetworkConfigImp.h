#pragma once
// The network configuration over the kit's IP information object, made
// anew for each question.
#include <string>

#include "GNNetworkConfigurationImp.h"

class PNWin32NetworkConfigImp : public GNNetworkConfigurationImp {
public:
    bool GetPrimaryAddress(uint32_t& address) override;
    bool GetAddresses(GTable<uint32_t>& addresses) override;
    bool HasAddress(uint32_t address) override;

    // Four decimal numbers of one to three digits, each at most 255,
    // separated by points and nothing else; false for any other text.
    static bool ReadDottedAddress(const std::string& text, uint32_t& address);
};
