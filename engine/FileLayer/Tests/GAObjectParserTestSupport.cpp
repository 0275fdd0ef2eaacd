/*
 * Turns the object parser's input and output into plain text that tests can compare. Byte sources
 * feed text to the scanner or parser in chosen piece sizes or without end, and the results come
 * back as token lists, as one-line renderings of parsed objects or as raw stream bytes. A second
 * path walks a parsed object alongside a JSON value from qpdf and reports the first difference.
 * Rendering and comparison read the native object classes directly, so references are shown and
 * compared as references, not followed. Parsing through the fixture needs the object layer started
 * with the parser hooks in place, which SetUp and TearDown take care of.
 */
#include "GAObjectParserTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "GAArrayNativeImp.h"
#include "GABoolImp.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GAException.h"
#include "GANameImp.h"
#include "GANumberNativeImp.h"
#include "GANumberImp.h"
#include "GAObject.h"
#include "GAObjectLayer.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GAStreamNativeImp.h"
#include "GAStringImp.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "OvTestSupport.h"


namespace parsertest {

// ---------------------------------------------------------------------------
// Inputs

int32_t StringInput::ReadInput(uint8_t* destination, int32_t maximum) {
    // Hands out the smallest of what is left, what the caller has room for and fPiece, so tokens
    // can be made to straddle reads. Ten bytes with a piece of 3 and a large maximum arrive as 3,
    // 3, 3, 1 and then 0, which marks the end. fPiece has to be positive: a piece of 0 would look
    // like the end at once.
    const size_t left = fBytes.size() - fPosition;
    const size_t n = std::min<size_t>({left, static_cast<size_t>(maximum), static_cast<size_t>(fPiece)});
    std::memcpy(destination, fBytes.data() + fPosition, n);
    fPosition += n;
    return static_cast<int32_t>(n);
}

namespace {

// Keeps printable ASCII and writes other bytes as # and two hex digits, so results stay on one
// line and are unambiguous. The # itself is escaped too, as #23. With name set, delimiters and the
// space are escaped as well: the bytes "A B" give A#20B as a name but stay "A B" as a string.
std::string Escaped(const GBuffer& bytes, bool name) {
    std::string out;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = bytes[i];
        // The range test comes first for a reason beyond printability: strchr also matches the
        // terminating zero of its list, so a zero byte must be ruled out before it gets there.
        const bool plain = b > 0x20 && b < 0x7F && b != '#' && (!name || !std::strchr("()<>[]{}/%", b));
        if (plain || (!name && b == ' ')) {
            out += static_cast<char>(b);
        } else {
            // Room for #, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02x", b);
            out += hex;
        }
    }
    return out;
}

std::string Hex(const GBuffer& bytes) {
    std::string out;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    char text[40];
    // Tries ever more digits until the text reads back equal; 17 significant digits are enough for
    // any finite double. Expected strings must allow for the %g form: 12 gives "12", but 100
    // already matches at one digit and gives "1e+02". NaN equals nothing, so it runs through all
    // the precisions and keeps the last text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

// Lists the scanner's tokens as readable strings, ending with EOF, LEXERROR, a stream token or an
// unlisted kind, whichever comes first. The piece size only changes how the bytes are delivered,
// so the same text with different pieces should give the same list.
std::vector<std::string> Tokens(const std::string& text, int32_t piece) {
    StringInput input(text, piece);
    GAObjectScanner scanner(input);
    std::vector<std::string> out;
    GAObjectToken token;
    // The bound keeps a scanner that never reaches its end from hanging the test; the list then
    // stops at 1000 tokens without an EOF entry.
    for (int i = 0; i < 1000; ++i) {
        scanner.Next(token);
        switch (token.kind) {
        case GAObjectToken::INTEGEROBJ: out.push_back("INT " + std::to_string(token.integer)); break;
        case GAObjectToken::INDIRECT_REFERENCE_OBJECT: out.push_back("REF " + std::to_string(token.integer)); break;
        case GAObjectToken::INDIRECT_OBJECT: out.push_back("OBJ " + std::to_string(token.integer)); break;
        case GAObjectToken::REALOBJ: out.push_back("REAL " + NumberText(token.real)); break;
        case GAObjectToken::STREAMLIT:
            // The parser asks for nothing after it: what follows is data.
            out.push_back("STREAM " + std::to_string(token.offset));
            return out;
        case GAObjectToken::STRINGLIT: out.push_back("STR (" + Escaped(token.bytes, false) + ")"); break;
        case GAObjectToken::HEXSTRINGLIT: out.push_back("HEX <" + Hex(token.bytes) + ">"); break;
        case GAObjectToken::NAME: out.push_back("NAME /" + Escaped(token.bytes, true)); break;
        case GAObjectToken::ENDOBJLIT: out.push_back("ENDOBJ"); break;
        case GAObjectToken::ENDSTREAMLIT: out.push_back("ENDSTREAM"); break;
        case GAObjectToken::BEGINARRAY: out.push_back("["); break;
        case GAObjectToken::ENDARRAY: out.push_back("]"); break;
        case GAObjectToken::BEGINDICT: out.push_back("<<"); break;
        case GAObjectToken::ENDDICT: out.push_back(">>"); break;
        case GAObjectToken::TRUEOBJ: out.push_back("TRUE"); break;
        case GAObjectToken::FALSEOBJ: out.push_back("FALSE"); break;
        case GAObjectToken::NULLOBJ: out.push_back("NULL"); break;
        case GAObjectToken::LEXERROR: out.push_back("LEXERROR"); return out;
        case GAObjectToken::LEXEOF: out.push_back("EOF"); return out;
        default: out.push_back("kind " + std::to_string(token.kind)); return out;
        }
    }
    return out;
}

GInStream* EndlessInStream::Clone() {
    // The copy starts at the current position, but from then on the two advance independently. It
    // is allocated with new and handed to the caller.
    auto* clone = new EndlessInStream(fPrefix, fFill);
    clone->fPosition = fPosition;
    return clone;
}

// Fills the whole request each time and never reports an end: past the prefix it repeats fFill.
// With prefix "ab" and fill 'x', a first read of 4 gives "abxx" and the next gives "xxxx". A
// reader therefore has to stop by a limit of its own. A request of zero or less empties the buffer
// and returns -1.
int32_t EndlessInStream::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    out.Reserve(max);
    for (int32_t i = 0; i < max; ++i, ++fPosition) {
        const char c = fPosition < static_cast<int64_t>(fPrefix.size()) ? fPrefix[static_cast<size_t>(fPosition)] : fFill;
        out.AppendByte(static_cast<uint8_t>(c));
    }
    return max;
}

// ---------------------------------------------------------------------------
// Rendering

namespace {

// Renders the value without the "n g obj" prefix, which Render adds. Elements and dictionary
// values go back through Render, so a nested object that is itself indirect would show its own
// prefix. The object must not be null here; Render checks that first.
std::string RenderBody(const GAObjectImp* object) {
    GAObjectImp* imp = const_cast<GAObjectImp*>(object);
    switch (imp->GetType()) {
    case kGANull: return "null";
    case kGABool: return imp->AsBool()->GetValue() ? "true" : "false";
    case kGANumber: return NumberText(imp->AsNumber()->GetValue());
    case kGAName: {
        GBuffer bytes;
        imp->AsName()->GetString(bytes);
        return "/" + Escaped(bytes, true);
    }
    case kGAString: {
        GBuffer bytes;
        imp->AsString()->GetBytes(bytes);
        if (imp->AsString()->IsHex()) return "<" + Hex(bytes) + ">";
        return "(" + Escaped(bytes, false) + ")";
    }
    case kGAIndirectReference:
        return std::to_string(static_cast<const GAObjectNativeImp*>(object)->GetId().GetNumber()) + " " +
               std::to_string(imp->GetGeneration()) + " R";
    case kGAArray: {
        const auto& elements = static_cast<GAArrayNativeImp*>(imp->AsArray())->Elements();
        std::string out = "[";
        for (int32_t i = 0; i < elements.Count(); ++i) {
            if (i > 0) out += " ";
            out += Render(elements[i]);
        }
        return out + "]";
    }
    case kGADict: {
        const auto& entries = static_cast<GADictNativeImp*>(imp->AsDict())->GetEntries();
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i))
            pairs.emplace_back(Escaped(entries.KeyAt(i).GetText(), true), Render(entries.ValueAt(i)));
        // Sorting by the escaped key makes the text independent of the order in which the
        // dictionary walks its entries, so a test can spell out one fixed string.
        std::sort(pairs.begin(), pairs.end());
        std::string out = "<<";
        for (size_t i = 0; i < pairs.size(); ++i) out += (i > 0 ? " /" : "/") + pairs[i].first + " " + pairs[i].second;
        return out + ">>";
    }
    case kGAStream: {
        GADict dict;
        imp->AsStream()->GetDict(dict);
        // Only the dictionary is shown, followed by the word stream; StreamBytes gets at the data.
        // RenderBody is used instead of Render so that no object prefix can appear inside the
        // stream's own text.
        return RenderBody(dict.GetObjectImp()) + " stream";
    }
    default: return "type " + std::to_string(imp->GetType());
    }
}

}  // namespace

std::string Render(const GAObjectImp* object) {
    if (!object) return "(none)";
    std::string prefix;
    // A reference already prints its own number and generation, and null is printed bare, so
    // neither gets the prefix. Object 5 holding a dictionary gives "5 0 obj <</A 1>>", while a
    // reference to it gives "5 0 R".
    if (object->GetType() != kGAIndirectReference && object->GetType() != kGANull && object->IsIndirect()) {
        prefix = std::to_string(object->GetObjectNumber()) + " " + std::to_string(object->GetGeneration()) + " obj ";
    }
    return prefix + RenderBody(object);
}

// Changes the stream it is given, despite the const: its dictionary keeps the new Length
// afterwards. A test that also wants to see the Length from the file has to render the object
// before calling this.
std::string StreamBytes(const GAObjectImp* stream, int64_t limit) {
    // The stored bytes as far as Length says: a Length of `limit` bytes
    // reads them whatever the file's Length was (an indirect one cannot be
    // read without a document).
    auto* imp = static_cast<GAStreamNativeImp*>(const_cast<GAObjectImp*>(stream)->AsStream());
    const GAObject length(new GANumberNativeImp(static_cast<double>(limit)));
    // This must precede GetInStream, so that the reader is made with the replaced Length in the
    // dictionary.
    imp->GetDictImp()->PutRaw(GName("Length"), length.GetObjectImp());
    std::unique_ptr<GInStream> reader(imp->GetInStream(false));
    std::string out;
    GBuffer chunk;
    for (;;) {
        const int32_t n = reader->Read(chunk, 65536);
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(chunk.Data()), static_cast<size_t>(n));
    }
    return out;
}

// The buffer and input stream are locals and end with this call, while the returned object goes to
// the caller. A GAException from the parser passes through; ParseAndRender is the variant that
// catches it.
GAObjectImp* ParseText(const std::string& text) {
    GBuffer bytes(text.data(), static_cast<int32_t>(text.size()));
    GMemoryInStream input(bytes);
    return GAObjectParser::GetInstance()->Parse(input);
}

// Gives a string for failures too, so one comparison covers both outcomes: a GAException becomes
// "error " and its ID, and a null result becomes "(none)". Other exception types still propagate
// to the test.
std::string ParseAndRender(const std::string& text) {
    try {
        GAObject object;
        object.Attach(ParseText(text));
        return Render(object.GetObjectImp());
    } catch (const GAException& e) {
        return "error " + std::to_string(e.GetID());
    }
}

void ParserTest::SetUp() {
    GAObjectLayerHooks hooks;
    hooks.installParser = InstallObjectParser;
    hooks.removeParser = RemoveObjectParser;
    // The hooks have to be set before the layer is initialized, since that is when the parser is
    // to be installed.
    SetObjectLayerHooks(hooks);
    ASSERT_TRUE(InitializeObjectLayer());
}

void ParserTest::TearDown() {
    // The reverse order of SetUp: the layer is shut down while removeParser is still set, and only
    // then do empty hooks replace it, so the next test starts without them.
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// ---------------------------------------------------------------------------
// Tools and files

int RunTool(const std::vector<std::string>& args, const std::string& outputPath) {
    // Only the output stream is redirected; the other members of streams keep their defaults.
    ovtest::ToolStreams streams;
    streams.output = outputPath;
    return ovtest::RunTool(args, streams);
}

// ---------------------------------------------------------------------------
// JSON



std::string Base64Decode(const std::string& text) {
    std::string out;
    // Collects six bits per character and emits a byte whenever eight are waiting. For "TWE=", T
    // and W give 12 bits, so 'M' goes out and 4 remain; E makes 10, so 'a' goes out and the last 2
    // are dropped. Old bits may shift off the top unharmed, because at most the low 12 are still
    // needed.
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Comparison with qpdf

namespace {

std::string StringOf(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length())); }

// Text of the string bytes as qpdf shows a "u:" string: UTF-16 behind its
// byte-order mark, UTF-8 behind its mark, else single bytes.
bool TextOf(const std::string& bytes, std::string& text) {
    text.clear();
    // Appends one code point as UTF-8, in one to four bytes. U+20AC takes the three-byte branch:
    // 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
    auto put = [&text](uint32_t cp) {
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            uint32_t unit = (static_cast<uint8_t>(bytes[i]) << 8) | static_cast<uint8_t>(bytes[i + 1]);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                const uint32_t low = (static_cast<uint8_t>(bytes[i + 2]) << 8) | static_cast<uint8_t>(bytes[i + 3]);
                // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D <<
                // 10) + 0x200 = 0x1F600. The extra step of i then passes over the second unit.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
            put(unit);
        }
        return true;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = bytes.substr(3);
        return true;
    }
    for (const char c : bytes) {
        const uint8_t b = static_cast<uint8_t>(c);
        // Without a mark, only pure ASCII is decoded here. False tells Compare that the text
        // cannot be judged, and text then holds just the part before this byte.
        if (b >= 0x80) return false;
        text += c;
    }
    return true;
}

// qpdf writes integers as the file had them, and so does the parser keep
// them (in 64 bits; qpdf's integers are no wider).
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Walks both trees together and stops at the first difference. where grows with the path, so why
// may read "/Kids[2]/Count: number differs from 5 (parsed 6)"; on success why is left untouched.
// The object must not be null. A stream does not match a JSON object, which is compared with
// dictionaries only.
bool Compare(const GAObjectImp* object, const Json& value, const std::string& where, std::string& why) {
    GAObjectImp* imp = const_cast<GAObjectImp*>(object);
    auto differ = [&](const std::string& what) {
        why = where + ": " + what + " (parsed " + Render(object) + ")";
        return false;
    };
    switch (value.kind) {
    case Json::kNull:
        return imp->GetType() == kGANull ? true : differ("expected null");
    case Json::kBool:
        if (imp->GetType() != kGABool) return differ("expected a boolean");
        return imp->AsBool()->GetValue() == value.boolean ? true : differ("boolean differs");
    case Json::kNumber: {
        if (imp->GetType() != kGANumber) return differ("expected the number " + value.text);
        const double expected = NumberOf(value.text);
        const double actual = imp->AsNumber()->GetValue();
        // The tolerance is relative, to absorb differences in decimal conversion: around 1000 it
        // is 1e-9. An expected 0 has no tolerance, so only zero matches it.
        if (actual == expected || std::fabs(actual - expected) <= 1e-12 * std::fabs(expected)) return true;
        return differ("number differs from " + value.text);
    }
    case Json::kString: {
        const std::string& text = value.text;
        // JSON strings carry several kinds of object, told apart by how they begin: a slash for a
        // name, u: or b: for a string, and otherwise a reference. The order matters, since the
        // reference pattern is only tried on what the prefixes leave over.
        if (!text.empty() && text[0] == '/') {
            if (imp->GetType() != kGAName) return differ("expected the name " + text);
            GBuffer bytes;
            imp->AsName()->GetString(bytes);
            return StringOf(bytes) == text.substr(1) ? true : differ("name differs from " + text);
        }
        if (text.compare(0, 2, "u:") == 0 || text.compare(0, 2, "b:") == 0) {
            if (imp->GetType() != kGAString) return differ("expected a string");
            GBuffer raw;
            imp->AsString()->GetBytes(raw);
            const std::string bytes = StringOf(raw);
            if (text[0] == 'b') {
                // The digits are written in lower case and compared as text, so the hex after b:
                // has to be in lower case too.
                std::string hex;
                for (const char c : bytes) {
                    char h[3];
                    std::snprintf(h, sizeof h, "%02x", static_cast<uint8_t>(c));
                    hex += h;
                }
                return hex == text.substr(2) ? true : differ("string bytes differ from " + text);
            }
            std::string decoded;
            if (!TextOf(bytes, decoded)) return true;  // text in the single-byte encoding: not compared
            return decoded == text.substr(2) ? true : differ("string text differs from " + text);
        }
        // "12 0 R"
        unsigned number = 0, generation = 0;
        char r = 0;
        if (std::sscanf(text.c_str(), "%u %u %c", &number, &generation, &r) == 3 && r == 'R') {
            if (imp->GetType() != kGAIndirectReference) return differ("expected the reference " + text);
            const GAObjectId& id = static_cast<const GAObjectNativeImp*>(object)->GetId();
            if (id.GetNumber() != number || id.GetGeneration() != generation) return differ("reference differs from " + text);
            return true;
        }
        return differ("unknown JSON string " + text);
    }
    case Json::kArray: {
        if (imp->GetType() != kGAArray) return differ("expected an array");
        const auto& elements = static_cast<GAArrayNativeImp*>(imp->AsArray())->Elements();
        if (elements.Count() != static_cast<int32_t>(value.items.size())) return differ("array length differs");
        for (int32_t i = 0; i < elements.Count(); ++i) {
            if (!Compare(elements[i], value.items[static_cast<size_t>(i)], where + "[" + std::to_string(i) + "]", why))
                return false;
        }
        return true;
    }
    case Json::kObject: {
        if (imp->GetType() != kGADict) return differ("expected a dictionary");
        const auto& entries = static_cast<GADictNativeImp*>(imp->AsDict())->GetEntries();
        size_t count = 0;
        for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) {
            // qpdf leaves out keys whose value is null.
            if (entries.ValueAt(i)->GetType() == kGANull) continue;
            ++count;
            // The key uses the raw name bytes, not the escaped form that Render prints.
            const std::string key = "/" + StringOf(entries.KeyAt(i).GetText());
            const Json* member = value.Find(key);
            if (!member) return differ("key " + key + " not in qpdf's dictionary");
            if (!Compare(entries.ValueAt(i), *member, where + key, why)) return false;
        }
        // The loop shows that each parsed key is in the JSON; equal counts then show that the JSON
        // has no others. <</A 1 /B null>> counts 1 and so matches an object holding only /A.
        return count == value.members.size() ? true : differ("qpdf's dictionary has more keys");
    }
    }
    return differ("unknown JSON value");
}

}  // namespace

// Starts with an empty path, so a difference at the top level gives a reason beginning with ": ".
// Read why only when the result is false.
bool SameAsQpdf(const GAObjectImp* object, const Json& value, std::string& why) {
    return Compare(object, value, "", why);
}

}  // namespace parsertest
