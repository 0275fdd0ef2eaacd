#pragma once
// The platform's code-page encodings, one per code page. The default code
// page is 1252 on every machine, whatever the locale, so results never
// depend on the environment.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "GDict.h"
#include "GPlatformEncodingFactory.h"

class PWinPlatformEncoding;

class PWinPlatformEncodingFactory : public GPlatformEncodingFactory {
public:
    PWinPlatformEncodingFactory();
    ~PWinPlatformEncodingFactory() override;

    GPlatformEncoding* DefaultEncoding() override;
    GPlatformEncoding* ShiftJISEncoding() override;

    // The encoding of a code page, made and remembered on first request; the
    // factory keeps the reference.
    PWinPlatformEncoding* EncodingForCodePage(int32_t codePage);

private:
    // The lazy members are filled under the lock: strings on any thread fold
    // text through the default encoding.
    std::mutex fLock;
    GDict<int32_t, PWinPlatformEncoding*> fEncodings;  // counted references
    std::atomic<PWinPlatformEncoding*> fShiftJIS;
    int32_t fDefaultCodePage;                          // -1 until first asked
    std::atomic<PWinPlatformEncoding*> fDefault;
};
