#pragma once
// The IPv4 addresses of the own machine: the primary one, all of them, or
// whether an address is one of them. An address a.b.c.d is the number
// a * 2^24 + b * 2^16 + c * 2^8 + d.
#include <cstdint>

#include "GNonCopyable.h"
#include "GTable.h"

class GNNetworkConfigurationImp : public GNonCopyable {
public:
    virtual ~GNNetworkConfigurationImp();
    virtual bool GetPrimaryAddress(uint32_t& address) = 0;
    // Appends to the table; true when the table is not empty afterwards.
    virtual bool GetAddresses(GTable<uint32_t>& addresses) = 0;
    virtual bool HasAddress(uint32_t address) = 0;
};
