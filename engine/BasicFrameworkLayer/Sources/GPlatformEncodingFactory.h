#pragma once
// Hands out the platform's code-page encodings: one object per code page, so
// that strings can compare encodings by identity.
class GPlatformEncoding;

class GPlatformEncodingFactory {
public:
    GPlatformEncodingFactory() {}
    GPlatformEncodingFactory(const GPlatformEncodingFactory&) = delete;
    GPlatformEncodingFactory& operator=(const GPlatformEncodingFactory&) = delete;

    // The process-wide factory; the platform's own is made on first use when
    // none was set.
    static GPlatformEncodingFactory* Instance();
    // Owns `factory` from now on and destroys the previous one (null just
    // destroys it).
    static void SetInstance(GPlatformEncodingFactory* factory);

    // The encoding of the default code page; the factory keeps the reference.
    virtual GPlatformEncoding* DefaultEncoding() = 0;
    // The encoding of code page 932; the factory keeps the reference.
    virtual GPlatformEncoding* ShiftJISEncoding() = 0;
    virtual ~GPlatformEncodingFactory();
};
