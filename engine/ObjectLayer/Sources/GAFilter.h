#pragma once
// The handle of a filter object: one counted reference to a GAFilterImp, or
// none. Copies share the filter. The handles of the nine kinds
// (GAFlateFilter and the others) are GAFilter handles whose constructors
// make the matching implementation.
#include <cstdint>

class GADict;
class GAFilterImp;
class GBuffer;
class GInStream;

class GAFilter {
public:
    // An empty handle.
    GAFilter() : fImp(nullptr) {}
    // Takes a reference to `imp` (null gives an empty handle).
    explicit GAFilter(GAFilterImp* imp);
    GAFilter(const GAFilter& other);
    ~GAFilter();
    GAFilter& operator=(const GAFilter& other);

    bool IsValid() const { return fImp != nullptr; }
    GAFilterImp* GetImp() const { return fImp; }

    // Forwarded to the implementation (see GAFilterImp).
    int32_t GetType() const;
    GInStream* MakeEncodeStream(GInStream& source) const;
    GInStream* MakeOwningEncodeStream(GInStream* source) const;
    GInStream* MakeDecodeStream(GInStream& source) const;
    GInStream* MakeOwningDecodeStream(GInStream* source) const;
    void WriteDecodeParms(const GADict& dict) const;
    void WriteEncodeParms(const GADict& dict) const;
    void ReadDecodeParms(const GADict& dict) const;

    // The type code of a filter name, from its first letters only, so that
    // the abbreviations of inline images ("AHx", "A85", "CCF", "DCT", "Fl",
    // "LZW", "RL") place as the full names do; 255 for an empty name or one
    // that places nowhere.
    static int32_t GetTypeOfName(const GBuffer& name);
    // The full PDF name of a type code 0 to 8; empty for any other code.
    static const GBuffer& GetNameOfType(int32_t type);
    // False for the filters that compress poorly or not at all (ASCIIHex,
    // LZW, RunLength), true for every other code, 255 included.
    static bool IsModernCompression(int32_t type);

protected:
    GAFilterImp* fImp;  // counted
};

// The default test of a current compression filter kind: false for
// ASCIIHexDecode (0), LZWDecode (5) and RunLengthDecode (6), true for every
// other kind, unknown names (255) included.
bool IsModernFilterKind(int32_t kind);
