#pragma once
// The content-stream tokenizer: numbers, literal and hexadecimal strings,
// names, brackets, comments, true, false, null and every content-stream
// operator, each operator with its own token code. Malformed input is never
// an exception: it gives kGOTokUnknown or a warning code, and the parser
// decides what is fatal. Inline image data is not read here: after
// kGOTokID the parser reads those bytes itself through NextByte.
//
// The lexer works directly on its base's blocks and allocates nothing per
// token: the name buffer is reserved up front and the string buffer only
// grows.
#include <cstdint>

#include "GOContentLexer.h"

class GOSimpleContentLexer : public GOContentLexer {
public:
    // The message sent on signal kUnterminatedSignal when the data ends
    // inside a string.
    static constexpr int32_t kUnterminatedStringMessage = 1100100;
    static constexpr int32_t kUnterminatedSignal = 300;

    explicit GOSimpleContentLexer(const GTable<GAStream>& streams);
    ~GOSimpleContentLexer() override;

    int32_t NextToken() override;
    int32_t GetInteger() const override;
    double GetReal() const override;
    const GBuffer& GetName() const override { return fName; }
    const GBuffer& GetString() const override { return fString; }
    bool IsHexString() const override { return fHexString; }
    const GOContentLexerWarnings& GetWarnings() const override { return fWarnings; }

    // Registers the lexer's text (1100100) for "enUS"; called when the
    // document model starts.
    static void RegisterStrings();

private:
    // Pushes the byte back unless it was the end of the data.
    void PushBack(uint8_t c) {
        if (c != 0 || !IsAtEnd()) StepBack();
    }
    // Reads one byte; true when it is `expected`, otherwise it is pushed back.
    bool Match(uint8_t expected) {
        const uint8_t c = NextByte();
        if (c == expected) return true;
        PushBack(c);
        return false;
    }
    // A number or operator must be followed by a delimiter; otherwise the
    // token and the regular characters after it are one unknown token.
    int32_t Delimited(int32_t token);
    int32_t ReadNumber(uint8_t first);
    int32_t ReadTextOperator();
    void ReadLiteralString();
    void ReadHexString();
    // Records the warnings of the length of the string just read.
    void NoteStringLength();
    void ReadName();
    void ReportUnterminatedString();

    double fIntegerPart;
    double fFractionPart;
    int32_t fSign;
    GBuffer fName;
    int32_t fNameLength;
    GBuffer fString;
    bool fHexString;
};
