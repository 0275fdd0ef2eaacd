/*
 * Turns the callbacks of an object walk into PDF text, appended to one buffer in the order the
 * calls come. Nothing is nested or checked here: the walk must pair each Begin with its End and
 * send a key right before its value. White space goes out together with the tokens, so the
 * callbacks need not know what comes next.
 */
#include "GAInlineGenerator.h"

#include "GABool.h"
#include "GAEscapeName.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"

void GAInlineGenerator::VisitKey(const GName& key) {
    GBuffer escaped;
    // The escaped form is built in a buffer of its own, because the slash must stay a plain
    // delimiter.
    EscapeName(key.GetText(), escaped);
    fOut.Append("/");
    fOut.Append(escaped);
    fOut.Append(" ");
}

void GAInlineGenerator::BeginDict(const GADict&) { fOut.Append("<< "); }

void GAInlineGenerator::EndDict(const GADict&) { fOut.Append(">>\n"); }

void GAInlineGenerator::BeginArray(const GAArray&) { fOut.Append("[ "); }

void GAInlineGenerator::EndArray(const GAArray&) { fOut.Append("]\n"); }

void GAInlineGenerator::VisitName(const GAName& name) {
    GBuffer bytes;
    name.GetString(bytes);
    GBuffer escaped;
    EscapeName(bytes, escaped);
    fOut.Append("/");
    fOut.Append(escaped);
    fOut.Append("\n");
}

void GAInlineGenerator::VisitNumber(const GANumber& number) {
    GBuffer text;
    GBuffer::FormatReal(number.GetValue(), text, false);
    fOut.Append(text);
    fOut.Append("\n");
}

void GAInlineGenerator::VisitBool(const GABool& value) { fOut.Append(value.GetValue() ? "true\n" : "false\n"); }

void GAInlineGenerator::VisitNull(const GANull&) { fOut.Append("null\n"); }

void GAInlineGenerator::VisitString(const GAString& string) {
    static const char kHex[] = "0123456789abcdef";
    GBuffer bytes;
    string.GetBytes(bytes);
    if (string.IsHex()) {
        fOut.AppendByte('<');
        for (int32_t i = 0; i < bytes.Length(); ++i) {
            // High four bits first: byte 0x4F indexes 4 and then 15, giving 4f.
            fOut.AppendByte(static_cast<uint8_t>(kHex[bytes[i] >> 4]));
            fOut.AppendByte(static_cast<uint8_t>(kHex[bytes[i] & 15]));
        }
        fOut.AppendByte('>');
        return;
    }
    fOut.AppendByte('(');
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = bytes[i];
        // A reader takes a carriage return (alone or before a line feed) as
        // a line feed: only its escape reads back as itself.
        if (b == '\r') {
            fOut.Append("\\r");
            continue;
        }
        // Parentheses are escaped even when they balance, so one pass without counting is enough:
        // a(b is written as a\(b.
        if (b == '(' || b == ')' || b == '\\') fOut.AppendByte('\\');
        fOut.AppendByte(b);
    }
    fOut.Append(")\n");
}
