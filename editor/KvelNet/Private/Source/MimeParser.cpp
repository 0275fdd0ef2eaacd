/*
 * Turns a byte stream into a tree of MIME messages. ParseStream reads the header, picks a content
 * class from the media type and lets that content read on from the same stream; message and
 * multipart contents call back into the parser for what they hold, so parsing recurses under a
 * per-thread depth limit. A content's exception stops at the ParseStream call that ran it, which
 * logs it and returns null. An embedded message turns that null into a new exception, while a
 * multipart leaves the part out.
 */
#include "MimeParser.h"

#include <map>
#include <memory>
#include <sstream>

#include "DebugLog.h"
#include "NetException.h"

namespace KvelNet {

namespace {

const char* const kLogSource = "KvelNet/Private/Source/KNMimeParser";
constexpr int kCR = '\r';
constexpr int kLF = '\n';
constexpr int kEnd = std::char_traits<char>::eof();

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// Takes a line end (CR LF or LF CR) whose first character `c` was taken.
bool TakeLineEnd(std::istream& in, int c) {
    // Takes nothing when the pair is incomplete, so a lone CR inside a field value stays part of
    // the value.
    const int next = in.peek();
    if ((c == kCR && next == kLF) || (c == kLF && next == kCR)) {
        in.get();
        return true;
    }
    return false;
}

// Nesting of the parse running on this thread.
thread_local int gNesting = 0;

// The contents' Read methods carry no depth argument, hence the thread-local count. The
// constructor throws before it counts, and no destructor runs for an object that failed to
// construct, so the count stays balanced: with 32 guards alive, the 33rd throws.
class NestingGuard {
public:
    NestingGuard() {
        if (gNesting >= MimeParser::kMaxNesting) throw ErrorException("Invalid MIME: nested too deeply", 0);
        ++gNesting;
    }
    ~NestingGuard() { --gNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// What is left of a stream that can tell, or -1.
int64_t Remaining(std::istream& in) {
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1)) return -1;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    // A failed seek must not spoil the stream for the reading that follows, so its error state is
    // cleared and the position restored.
    if (end == std::istream::pos_type(-1) || !in) {
        in.clear();
        in.seekg(here);
        return -1;
    }
    return static_cast<int64_t>(end - here);
}

}  // namespace

void MimeHeader::Read(std::istream& in) {
    Clear();
    std::map<std::string, std::string> gathered;
    std::string name;
    std::string value;
    enum { kLineStart, kName, kValue, kSkip } state = kLineStart;
    for (;;) {
        const int peeked = in.peek();
        if (peeked == kEnd) break;
        if (state == kLineStart) {
            // A leading blank continues the field before it, and the run of blanks shrinks to one
            // space: "a", a line end and "   b" give "a b". With no field before it, the line ends
            // up in kSkip.
            if (IsBlank(peeked) && !name.empty()) {
                while (IsBlank(in.peek())) in.get();
                value += ' ';
                state = kValue;
                continue;
            }
            if (!name.empty()) {
                // A field is stored only once the next line turns out not to continue it. A
                // repeated name overwrites, so the last value wins.
                gathered[name] = value;
                name.clear();
                value.clear();
            }
            if (peeked == kCR || peeked == kLF) {
                in.get();
                if (TakeLineEnd(in, peeked)) break;
                throw ErrorException("Invalid header (newline character at start of line)", -1);
            }
            state = kName;
            continue;
        }
        const int c = in.get();
        if (state == kName) {
            if (c >= '!' && c <= '~' && c != ':') {
                name += static_cast<char>(c);
            } else if (c == ':') {
                while (IsBlank(in.peek())) in.get();
                state = kValue;
            } else if ((c == kCR || c == kLF) && TakeLineEnd(in, c)) {
                state = kLineStart;
            } else {
                state = kSkip;
            }
        } else if ((c == kCR || c == kLF) && TakeLineEnd(in, c)) {
            state = kLineStart;
        } else if (state == kValue) {
            value += static_cast<char>(c);
        }
    }
    // The map hands the fields over sorted by name, not in the order received. Names that differ
    // only in case meet in SetField: "Host" sorts before "host", so the spelling "Host" stays with
    // the value of "host".
    for (const auto& field : gathered) SetField(field.first, field.second);
}

void MimeTextContent::Read(std::istream& in) {
    const int64_t length = GetHeader() != nullptr ? GetHeader()->GetContentLength() : -1;
    const int64_t remaining = Remaining(in);
    // Never more than the stream holds: the length comes from the peer.
    if (length >= 0 && remaining >= 0) fText.reserve(static_cast<size_t>(std::min(length, remaining)));
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
    // With a length of 5, a text of 8 bytes is cut to 5 and one of 3 throws. A length of 0 or -1
    // keeps everything up to the end of the stream.
    if (length > 0) {
        if (static_cast<int64_t>(text.size()) > length) text.resize(static_cast<size_t>(length));
        else if (static_cast<int64_t>(text.size()) < length)
            throw ErrorException("Content-Length and content's length don't match!", 0);
    }
    fText = std::move(text);
    if (GetHeader() != nullptr) GetHeader()->SetContentLength(static_cast<int64_t>(fText.size()));
}

void MimeMessageContent::Read(std::istream& in) {
    // Parsed into a fresh message first, so the current one survives when ReadFrom throws.
    auto message = std::make_unique<MimeMessage>();
    MimeMessage::ReadFrom(in, *message);
    fMessage = std::move(message);
}

void MimeMessage::ReadFrom(std::istream& in, MimeMessage& message) {
    message.Clear();
    std::unique_ptr<MimeMessage> parsed(MimeParser::ParseStream(in));
    if (!parsed) throw ErrorException("Invalid MIME: embedded message", 0);
    message.fHeader = parsed->fHeader;
    message.fContent.reset(parsed->TakeContent());
    // The content still points at the header inside `parsed`, which is destroyed on return.
    if (message.fContent) message.fContent->BindHeader(&message.fHeader);
}

void MimeMultiPartContent::Read(std::istream& in) {
    // Without a boundary there is nothing to split at, so the whole stream becomes one part.
    if (fBoundary.empty()) {
        MimeMessage* part = MimeParser::ParseStream(in);
        if (part != nullptr) AddPart(part);
        return;
    }
    const std::string delimiter = "--" + fBoundary;
    std::string part;
    std::string preamble;
    size_t position = 0;
    enum { kPreamble, kBoundary, kBody } state = kPreamble;
    for (;;) {
        const int c = in.get();
        if (c == kEnd) break;
        if (state == kPreamble) {
            // The first "--" ends the preamble wherever it stands; the boundary must follow at
            // once or the read throws.
            if (c == '-' && in.peek() == '-') {
                in.get();
                fPreamble = preamble;
                position = 0;
                state = kBoundary;
            } else {
                preamble += static_cast<char>(c);
            }
        } else if (state == kBoundary) {
            if (position < fBoundary.size()) {
                // get() returns bytes as 0 to 255, so the boundary's char, which may be signed, is
                // converted before comparing.
                if (c != static_cast<unsigned char>(fBoundary[position]))
                    throw ErrorException("Invalid MIME: Wrong boundary", 0);
                ++position;
            } else if (c == kCR && in.peek() == kLF) {
                in.get();
                state = kBody;
            } else if (c == '-' && in.peek() == '-') {
                in.get();
                return;
            } else {
                throw ErrorException("Invalid MIME: Invalid boundary", 0);
            }
        } else if (c == kCR && in.peek() == kLF) {
            in.get();
            size_t matched = 0;
            while (matched < delimiter.size() && in.peek() == static_cast<unsigned char>(delimiter[matched])) {
                in.get();
                ++matched;
            }
            // A partial match was body text after all and is put back. The character that broke it
            // is still unread, so with "\r\n\r\n--" the second CR can start a match of its own.
            if (matched < delimiter.size()) {
                part += "\r\n";
                part.append(delimiter, 0, matched);
                continue;
            }
            MimeMessage* message = MimeParser::ParseText(part);
            if (message != nullptr) AddPart(message);
            part.clear();
            // The delimiter is already matched in full, so kBoundary goes straight to what follows
            // it: CR LF opens another part, "--" ends the content. With boundary "ab",
            // "\r\n--ab--" closes the last part.
            position = fBoundary.size();
            state = kBoundary;
        } else {
            part += static_cast<char>(c);
        }
    }
    // The stream may end without a closing delimiter only if no part text is pending.
    if (!part.empty()) throw ErrorException("Invalid MIME message", 0);
}

MimeContent* MimeParser::CreateContent(MimeHeader& header) {
    switch (header.GetMediaType()) {
    case kMimeMessage: return new MimeMessageContent(&header);
    case kMimeMultipart: return new MimeMultiPartContent(&header);
    // Only kMimeUnknown gives null; kMimeNoContentType falls under the default and is read as
    // text.
    case kMimeUnknown: return nullptr;
    default: return new MimeTextContent(&header);
    }
}

MimeMessage* MimeParser::ParseStream(std::istream& in) {
    NestingGuard nesting;
    MimeHeader working;
    working.Read(in);
    // Copied before the content exists, so what the content changes in `working`, such as
    // Content-Length, does not reach the message's header.
    auto message = std::make_unique<MimeMessage>(working);
    MimeParser parser;
    std::unique_ptr<MimeContent> content(parser.CreateContent(working));
    if (!content) {
        KvelSys::DebugPrint("KvelNet", 1, kLogSource, 199, "Invalid content type while parsing MIME message: %s",
                            working.GetField(kMimeContentType).GetValue().c_str());
        // The message keeps its header but has no content, and the body stays unread in the
        // stream.
        return message.release();
    }
    try {
        content->Read(in);
    } catch (const std::exception& failure) {
        KvelSys::DebugPrint("KvelNet", 1, kLogSource, 188, "%s", failure.what());
        return nullptr;
    } catch (...) {
        KvelSys::DebugPrint("KvelNet", 1, kLogSource, 193, "Internal error while parsing MIME message.");
        return nullptr;
    }
    // `working` ends with this call, so the content must point at the message's own header before
    // it is handed over.
    content->BindHeader(&message->GetHeader());
    message->SetContent(content.release());
    return message.release();
}

MimeMessage* MimeParser::ParseText(const std::string& text) {
    if (text.empty()) return nullptr;
    std::istringstream in(text);
    return ParseStream(in);
}

}  // namespace KvelNet
