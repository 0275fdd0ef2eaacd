#pragma once
// Makes the cryptographic library ready for use. The engine keeps static
// instances in the sources that call the library, so it is ready before
// any static user of those sources runs.
#include <cstdint>

class GOpenSSLInitializer {
public:
    GOpenSSLInitializer();
    virtual ~GOpenSSLInitializer();
    GOpenSSLInitializer(const GOpenSSLInitializer&) = delete;
    GOpenSSLInitializer& operator=(const GOpenSSLInitializer&) = delete;

    // The number of live instances.
    static int32_t Count();
};
