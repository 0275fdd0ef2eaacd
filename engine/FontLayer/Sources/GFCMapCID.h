#pragma once
// A CMap from character codes to CIDs: parsed from a CMap program, or one of
// the predefined identity CMaps. A CMap may have a parent (the CMap its
// program uses); codes it does not map itself are asked of the parent.
// An empty CMap (IsLoaded false) maps nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GFParsedStream.h"

class GFCMapData;

class GFCMapCID {
public:
    // A code read from a byte string: its value and its length in bytes.
    struct Code {
        uint32_t value;
        int32_t length;
    };

    GFCMapCID() = default;
    explicit GFCMapCID(const GFParsedStream& parsed);

    // Parses a CMap program; throws GFException 700001 when it is malformed.
    static GFCMapCID Parse(const GBuffer& program);
    // "Identity-H" or "Identity-V"; an empty CMap for every other name.
    static GFCMapCID Predefined(const std::string& name);
    // Parses the program of an installed predefined CMap, which is then
    // predefined like the identity ones (written by its name, no program
    // kept); throws as Parse does.
    static GFCMapCID ParsePredefined(const GBuffer& program);

    bool IsLoaded() const { return fParsed.IsValid(); }
    const GFParsedStream& GetParsedStream() const { return fParsed; }

    std::string GetName() const;
    // The name its program uses ("usecmap"), empty when none.
    std::string GetUseCMapName() const;
    std::string GetRegistry() const;
    std::string GetOrdering() const;
    int32_t GetSupplement() const;
    // 0 horizontal, 1 vertical.
    int32_t GetWritingMode() const;
    bool IsVertical() const { return GetWritingMode() == 1; }
    // The program text (empty for the predefined CMaps).
    GBuffer GetProgram() const;
    bool IsPredefined() const;
    // Whether the program was read only by taking apart keywords that its
    // writer ran into numbers ("1endcidrange").
    bool WasRepaired() const;

    // Makes `parent` the CMap this one uses. Refused (false) when that would
    // close a cycle, or when either CMap is empty.
    bool SetParent(const GFCMapCID& parent);
    GFCMapCID GetParent() const;

    // Splits bytes into codes along the codespace ranges (this CMap's, else
    // its parent's); false when some bytes fit no range (each such byte is
    // taken as a one-byte code).
    bool Decode(const GBuffer& bytes, std::vector<Code>& out) const;
    // The CID of a code; false when neither this CMap nor its parents map it.
    bool GetCID(const Code& code, uint32_t& cid) const;
    // The text a ToUnicode CMap ("bfchar", "bfrange") gives a code, as
    // UTF-16 code units; false when it maps none.
    bool GetUnicode(const Code& code, std::vector<uint16_t>& out) const;
    // Tells `each` every code of `length` bytes below `limit` that this
    // CMap's own ToUnicode entries map, with its text, in the order of the
    // entries: a code met again takes the later text, as GetUnicode does.
    void WalkUnicode(int32_t length, uint32_t limit,
                     const std::function<void(uint32_t, const std::vector<uint16_t>&)>& each) const;
    // The smallest code (shorter first) to which GetUnicode gives exactly
    // `text`, as a two-byte value: a one-byte code answers 0 and its byte,
    // so that fonts of one-byte codespaces are answered alike; a code of
    // three or four bytes answers all of its bytes. False when none does.
    bool LookupInverse(const std::vector<uint16_t>& text, GBuffer& out) const;
    // The same code with its own length.
    bool LookupInverse(const std::vector<uint16_t>& text, Code& out) const;

private:
    GFCMapData* Data() const;
    GFParsedStream fParsed;
};
