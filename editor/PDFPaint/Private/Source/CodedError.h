#pragma once
// An error of the flattener and its paint model: a 32-bit code whose low
// four bits give the level (0 warning, 4 information, anything else error)
// and whose message key lies in a localisation table of the error's kind.
#include <cstdint>

#include "Error.h"
#include "Uni16String.h"

class CodedError : public KvelSys::Core::Error {
public:
    struct Key {
        uint32_t code;
        const char* key;
    };

    CodedError(uint32_t code, const char* table, const Key* keys, int keyCount);
    CodedError(const CodedError& other) = default;
    ~CodedError() override;

    // The key's text in the user's languages (the key itself when no table
    // has it); empty for a code without a key.
    KvelSys::Core::uni16string GetMessage() const;
    KvelSys::Core::uni16string GetMessageText() const override { return GetMessage(); }
    virtual uint32_t GetTypeCode() const = 0;

    uint32_t GetErrorCode() const { return fCode; }
    // The key of the code; empty when it has none.
    const char* GetKey() const;

    // The level of a code: 2 (warning), 0 (information) or 3 (error).
    static int32_t LevelOfCode(uint32_t code);

private:
    uint32_t fCode;
    const char* fTable;
    const Key* fKeys;
    int fKeyCount;
};

// The errors the paint model throws, keys in table "PDFPaintErrors".
class PDFPaintError : public CodedError {
public:
    static constexpr uint32_t kIndexOutOfBounds = 0x31;
    static constexpr uint32_t kUnsupportedSpace = 0x10;
    static constexpr uint32_t kUnknownPaintType = 0x40;
    static constexpr uint32_t kOutOfMemory = 0x52;
    // A colour space or colour value that cannot be made.
    static constexpr uint32_t kCannotMakeColour = 0x60;
    static constexpr uint32_t kCouldNotCreatePaint = 0x71;
    static constexpr uint32_t kResolutionTooLow = 0x142;
    static constexpr uint32_t kTilingPattern = 0x180;

    explicit PDFPaintError(uint32_t code);
    PDFPaintError(const PDFPaintError& other) = default;
    ~PDFPaintError() override;

    KvelSys::Core::Error* Clone() const override;
    uint32_t GetTypeCode() const override;
    static const char* PaintErrorKey(uint32_t code);
};
