/*
 * Builds the fax code tables for both directions from one set of bit strings. For decoding, the
 * upcoming bits of the stream index a table that gives the run or mode and the length of its code.
 * For encoding, a run length or vertical offset indexes the code itself. The tables are built
 * once, on the first call of any accessor, and are constant from then on.
 */
#include "GCCITTFaxCodes.h"

#include <cstring>

namespace {

// Codes are written out as bit strings: the tables can then be read against
// the coding recommendation line by line.
const char* const kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};

// The index is the run length, so the order matters: run 2 is 11 and run 3 is 10. Moving an entry
// would change its meaning for decoding and encoding alike.
const char* const kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111",
};

// Make-up codes for 64, 128, ..., 1728.
const char* const kWhiteMakeup[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011",
};

// As for white, entry i stands for a run of (i + 1) * 64. The 13-bit codes here are the longest of
// all the run codes, so kRunLookupBits must be at least 13.
const char* const kBlackMakeup[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101",
};

// Make-up codes for 1792, 1856, ..., 2560, the same for both colours.
const char* const kExtendedMakeup[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};

// The mode codes of two-dimensional rows. The longest have 7 bits, which is the least that
// kModeLookupBits may be.
const char* const kPassCode = "0001";
const char* const kHorizontalCode = "001";
// Vertical codes for a1 - b1 = -3 .. 3.
const char* const kVerticalCodes[7] = {"0000010", "000010", "010", "1", "011", "000011", "0000011"};
const char* const kExtensionCode = "0000001";

// Reads the string as a binary number and counts its digits. The length is needed because leading
// zeros vanish from the number: the white codes 000111, 0111 and 00111 (runs 1, 2 and 10) all have
// the bits 7 and differ only in length.
GCCITTFaxCodes::Code Parse(const char* text) {
    GCCITTFaxCodes::Code code{0, 0};
    for (const char* p = text; *p; ++p) {
        code.bits = static_cast<uint16_t>((code.bits << 1) | (*p == '1' ? 1 : 0));
        ++code.length;
    }
    return code;
}

// Holds both directions side by side. runs and modes are indexed by stream bits, the other members
// by run length or offset; the first index of the run tables is the colour, 0 for white and 1 for
// black.
struct Tables {
    GCCITTFaxCodes::RunEntry runs[2][1 << GCCITTFaxCodes::kRunLookupBits];
    GCCITTFaxCodes::ModeEntry modes[1 << GCCITTFaxCodes::kModeLookupBits];
    GCCITTFaxCodes::Code terminating[2][64];
    GCCITTFaxCodes::Code makeup[2][40];  // index run / 64 - 1, up to 2560
    GCCITTFaxCodes::Code pass;
    GCCITTFaxCodes::Code horizontal;
    GCCITTFaxCodes::Code vertical[7];

    Tables() {
        // Entries that no code claims keep length 0, which no real code has. Window values that
        // begin with seven zero bits, for instance, match no mode.
        std::memset(runs, 0, sizeof runs);
        std::memset(modes, 0, sizeof modes);
        for (int color = 0; color < 2; ++color) {
            const char* const* term = color ? kBlackTerminating : kWhiteTerminating;
            const char* const* make = color ? kBlackMakeup : kWhiteMakeup;
            for (int run = 0; run < 64; ++run) {
                terminating[color][run] = Parse(term[run]);
                AddRun(color, terminating[color][run], run, false);
            }
            for (int i = 0; i < 27; ++i) {
                makeup[color][i] = Parse(make[i]);
                // Entry 0 stands for 64 and entry 26 for 27 * 64 = 1,728.
                AddRun(color, makeup[color][i], (i + 1) * 64, true);
            }
            for (int i = 0; i < 13; ++i) {
                makeup[color][27 + i] = Parse(kExtendedMakeup[i]);
                // Continues the same index: entry 27 stands for 28 * 64 = 1,792 and entry 39 for
                // 40 * 64 = 2,560. The shared codes go into both colours, so a lookup needs no
                // second table.
                AddRun(color, makeup[color][27 + i], (28 + i) * 64, true);
            }
        }
        pass = Parse(kPassCode);
        horizontal = Parse(kHorizontalCode);
        AddMode(pass, GCCITTFaxCodes::kModePass, 0);
        AddMode(horizontal, GCCITTFaxCodes::kModeHorizontal, 0);
        for (int i = 0; i < 7; ++i) {
            vertical[i] = Parse(kVerticalCodes[i]);
            // Index 3 is offset 0, the one-bit code; indexes 0 and 6 are -3 and 3.
            AddMode(vertical[i], GCCITTFaxCodes::kModeVertical, i - 3);
        }
        // Entered for decoding alone; no Code is kept, as no accessor returns one.
        AddMode(Parse(kExtensionCode), GCCITTFaxCodes::kModeExtension, 0);
    }

    // Enters a code under every window value that starts with it, so that one lookup finds it
    // whatever bits follow. No code of a colour is the beginning of another, so the ranges do not
    // overlap and the order of the calls does not matter.
    void AddRun(int color, GCCITTFaxCodes::Code code, int run, bool isMakeup) {
        // The bits of the window that the code leaves open. In a window of 13 bits the black code
        // 11 would leave 11 open and fill 2,048 entries, from 3 << 11 = 6,144 on.
        const int spare = GCCITTFaxCodes::kRunLookupBits - code.length;
        const uint32_t first = static_cast<uint32_t>(code.bits) << spare;
        for (uint32_t i = 0; i < (1u << spare); ++i) {
            GCCITTFaxCodes::RunEntry& e = runs[color][first + i];
            e.run = static_cast<uint16_t>(run);
            e.length = code.length;
            e.makeup = isMakeup ? 1 : 0;
        }
    }

    // Works like AddRun, on the window of kModeLookupBits. The offset has a meaning for vertical
    // modes; the other modes pass 0.
    void AddMode(GCCITTFaxCodes::Code code, GCCITTFaxCodes::ModeKind kind, int offset) {
        const int spare = GCCITTFaxCodes::kModeLookupBits - code.length;
        const uint32_t first = static_cast<uint32_t>(code.bits) << spare;
        for (uint32_t i = 0; i < (1u << spare); ++i) {
            GCCITTFaxCodes::ModeEntry& e = modes[first + i];
            e.kind = kind;
            e.offset = static_cast<int8_t>(offset);
            e.length = code.length;
        }
    }
};

const Tables& TheTables() {
    // A local static is constructed on first use, and the language guarantees that this happens
    // once even when several threads arrive together.
    static const Tables tables;
    return tables;
}

}  // namespace

// next carries the upcoming bits in its low kRunLookupBits bits, the first of them on top; higher
// bits are masked off. The entry's length says how many bits the code really used, and makeup
// tells that the run goes on with another code.
const GCCITTFaxCodes::RunEntry& GCCITTFaxCodes::LookupRun(bool black, uint32_t next) {
    return TheTables().runs[black ? 1 : 0][next & ((1u << kRunLookupBits) - 1)];
}

// Expects the bits aligned in the same way as LookupRun, but in a window of kModeLookupBits.
const GCCITTFaxCodes::ModeEntry& GCCITTFaxCodes::LookupMode(uint32_t next) {
    return TheTables().modes[next & ((1u << kModeLookupBits) - 1)];
}

// The mask keeps the part of the run that a make-up code leaves over: for 200 it is 200 & 63 = 8,
// which goes with the 192 from Makeup.
GCCITTFaxCodes::Code GCCITTFaxCodes::Terminating(bool black, int32_t run) {
    return TheTables().terminating[black ? 1 : 0][run & 63];
}

GCCITTFaxCodes::Code GCCITTFaxCodes::Makeup(bool black, int32_t run) {
    // Rounds down to a multiple of 64: 200 / 64 - 1 = 2, the code for 192. A run below 64 would
    // get the code for 64, so it must be coded without a make-up code. Above 2,560 the last code
    // is returned, and the caller has to take off 2,560 and code the rest as well.
    int32_t index = run / 64 - 1;
    if (index < 0) index = 0;
    if (index > 39) index = 39;
    return TheTables().makeup[black ? 1 : 0][index];
}

GCCITTFaxCodes::Code GCCITTFaxCodes::Pass() { return TheTables().pass; }

GCCITTFaxCodes::Code GCCITTFaxCodes::Horizontal() { return TheTables().horizontal; }

GCCITTFaxCodes::Code GCCITTFaxCodes::Vertical(int32_t offset) {
    // Clamping keeps the index within the seven entries. The code returned for a distance beyond 3
    // stands for 3, so a larger distance needs another mode.
    if (offset < -3) offset = -3;
    if (offset > 3) offset = 3;
    return TheTables().vertical[offset + 3];
}
