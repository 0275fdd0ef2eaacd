#include "GOpenSSLInitializer.h"

#include <openssl/crypto.h>

namespace {
// Not locked: instances come and go during static start-up and exit, when
// only one thread runs.
int32_t gInstances = 0;
}

GOpenSSLInitializer::GOpenSSLInitializer() {
    if (gInstances++ == 0) {
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    }
}

// The library frees its error texts and digest tables itself at process
// exit; releasing them here would forbid any later use in the same process
// (a static user destroyed after us), since the library cannot be started twice.
GOpenSSLInitializer::~GOpenSSLInitializer() { --gInstances; }

int32_t GOpenSSLInitializer::Count() { return gInstances; }
