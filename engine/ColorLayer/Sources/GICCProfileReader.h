#pragma once
// An ICC profile read from a stream or a file, or no profile. The stream is
// kept, and deleted with the reader when it was handed over owned; the
// profile's bytes are read into memory on the first question only, and
// parsed by the colour engine (Little CMS) then. A profile larger than
// kMaxProfileSize, one shorter than its header's size field, or one the
// colour engine cannot parse, is no valid profile: the questions below then answer their empty values.
#include <cstdint>

#include "GBuffer.h"
#include "GPathName.h"

class GInStream;
class GString;

class GICCProfileReader {
public:
    static constexpr int32_t kHeaderSize = 128;
    static constexpr int32_t kMaxProfileSize = 64 * 1024 * 1024;

    // `stream` may be null: a reader without profile.
    GICCProfileReader(GInStream* stream, bool owned);
    // Over the file at `path`; a reader without profile when the file cannot
    // be opened.
    explicit GICCProfileReader(const GPathName& path);
    ~GICCProfileReader();
    GICCProfileReader(const GICCProfileReader&) = delete;
    GICCProfileReader& operator=(const GICCProfileReader&) = delete;

    bool HasProfile() const { return fStream != nullptr; }
    GInStream* GetStream() const { return fStream; }
    // The four bytes of the header's data colour space ("CMYK", "RGB ",
    // "GRAY", "Lab " ...); empty without profile or with a short header.
    GBuffer GetColorSpaceSignature();

    // Whether the bytes are a profile the colour engine reads.
    bool IsValid();
    // The data colour space of a valid profile: 2 gray, 3 RGB, 4 CMYK, 8 Lab,
    // 15 XYZ; 0 for any other and for no valid profile.
    int32_t GetColorSpaceKind();
    // The device class signature of a valid profile when it is one of
    // 'scnr', 'mntr', 'prtr', 'link', 'spac', 'abst', 'nmcl'; else 0.
    uint32_t GetDeviceClass();
    // The header's version field, most significant byte first (0 for no
    // valid profile), and its major version (the first byte as two
    // binary-coded decimal digits).
    uint32_t GetVersion();
    int32_t GetMajorVersion();
    // Whether a valid profile has a tag of the signature.
    bool HasTag(uint32_t signature);
    // The profile's description ('desc' tag, in the current locale's
    // language when it has several); false, with `out` emptied, when there
    // is none.
    bool GetDescription(GString& out);
    // The header's profile identifier (bytes 84 to 99); when they are zero,
    // the MD5 digest of the profile with its flags, rendering intent and
    // identifier zeroed. Zeroes for no valid profile.
    void GetProfileID(uint8_t id[16]);
    // The MD5 digest of the whole profile; zeroes for no valid profile.
    void GetDigest(uint8_t digest[16]);
    // The profile's bytes; empty for no valid profile.
    const GBuffer& GetData();
    // A hash of the 128-byte header (0 without a whole header): profiles
    // with different hashes differ.
    uint32_t GetHeaderHash();
    // The same reader, or two readers whose headers and then whole bytes are
    // equal; false when either has no stream.
    bool IsSameProfile(GICCProfileReader& other);
    // The colour engine's handle of a valid profile (cmsHPROFILE), owned by
    // the reader; null otherwise.
    void* GetEngineProfile();

    // The four-byte signature of a text such as "prtr".
    // The reference characterization of an output-intent check: the empty
    // text for index -1, the registry row's identifier (registry name) for
    // a row index, the custom text for any other index.
    static GString ReferenceIdentifier(int32_t index, const GString& customIdentifier);
    static GString ReferenceRegistryName(int32_t index, const GString& customRegistryName);

    static constexpr uint32_t Signature(const char (&s)[5]) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
               static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
    }

private:
    void Load();
    uint32_t HeaderWord(int32_t at) const;

    GInStream* fStream;
    bool fOwned;
    bool fLoaded;
    GBuffer fData;
    // The colour engine's profile handle (cmsHPROFILE), null when not valid.
    void* fProfile;
    uint8_t fDigest[16] = {};
    bool fDigestKnown = false;
};

// A default ICC profile entry named by a path: whether it names a profile
// at all and whether one can be used from it.
class ICCProfileFileInfo {
public:
    explicit ICCProfileFileInfo(const GPathName& path) : fPath(path) {}

    const GPathName& GetPath() const { return fPath; }
    // The path is empty.
    bool IsEmpty() const;
    // The file exists and the colour engine reads a profile from it.
    bool IsUsable() const;

private:
    GPathName fPath;
};
