/*
 * Builds, writes, parses and copies MIME messages and compares the results with exact wire text or
 * with lists of fields and texts. Content is made with a pointer to the header of the message it
 * will belong to and then handed over with SetContent or AddPart; nothing here deletes it
 * afterwards. Parsing has three outcomes that the tests keep apart: a message, a null pointer for
 * a body that does not fit its header, and ErrorException for some malformed headers. Most tests
 * walk a table, with SCOPED_TRACE naming the case that failed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Mime.h"
#include "MimeParser.h"
#include "NetException.h"
#include "OvJson.h"
#include "OvTestSupport.h"

using namespace KvelNet;

namespace mimetest {

std::string Written(const MimeMessage& message) {
    std::ostringstream out;
    message.Write(out);
    return out.str();
}

// Null both when the message has no content and when the content is of another kind.
MimeTextContent* TextOf(const MimeMessage& message) { return dynamic_cast<MimeTextContent*>(message.GetContent()); }

// Keeps order, spelling and repeats, so a comparison also notices a field that was moved or
// renamed.
std::vector<std::pair<std::string, std::string>> FieldsOf(const MimeHeader& header) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const MimeHeaderField& field : header.GetFields()) fields.emplace_back(field.GetName(), field.GetValue());
    return fields;
}

// Takes ownership of the parser's raw pointer, which is null when the text gives no message.
std::unique_ptr<MimeMessage> Parse(const std::string& text) { return std::unique_ptr<MimeMessage>(MimeParser::ParseText(text)); }

// Two digits make one byte: "0d0a" becomes CR LF. A single digit left at the end is ignored.
std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace mimetest

using namespace mimetest;

TEST(MimeMessage, WritesTheContentLengthOfWhatItWrites) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* text;  // null: no content
        const char* wire;
    };
    // The length is counted from the content, whatever the header says: "abc" adds a 3 after the
    // last field, and "hello" turns 99 into 5 without moving the field. A message without content
    // gets no length at all.
    const Case cases[] = {
        {"two fields and abc", {{"A", "1"}, {"B", "2"}}, "abc", "A: 1\r\nB: 2\r\nContent-Length: 3\r\n\r\nabc"},
        {"99 replaced in place", {{"Content-Length", "99"}, {"X", "y"}}, "hello", "Content-Length: 5\r\nX: y\r\n\r\nhello"},
        {"no content", {{"A", "1"}}, nullptr, "A: 1\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MimeMessage message;
        for (const auto& field : c.fields) message.GetHeader().AddField(field.first, field.second);
        // Taken before the content is made, so the comparison at the end covers attaching the
        // content as well as writing it.
        const auto before = FieldsOf(message.GetHeader());
        if (c.text != nullptr) {
            auto* text = new MimeTextContent(&message.GetHeader());
            text->SetText(c.text);
            message.SetContent(text);
        }
        EXPECT_EQ(Written(message), c.wire);
        // The message's own header is left as it was.
        EXPECT_EQ(FieldsOf(message.GetHeader()), before);
    }
}

TEST(MimeMessage, MultipartWritesPreamblePartsAndClosingBoundary) {
    MimeMessage message;
    // The content takes its boundary from the header it is given, so the field has to be there
    // first.
    message.GetHeader().AddField("Content-Type", "multipart/mixed; boundary=b");
    auto* multipart = new MimeMultiPartContent(&message.GetHeader());
    message.SetContent(multipart);
    EXPECT_EQ(multipart->GetBoundary(), "b");
    multipart->SetPreamble("P");
    auto* part = new MimeMessage;
    auto* text = new MimeTextContent(&part->GetHeader());
    text->SetText("x");
    part->SetContent(text);
    multipart->AddPart(part);
    std::ostringstream out;
    // Writes the content alone, so the outer Content-Type is not in the expected text. The CR LF
    // in front of each delimiter is not part of the body before it: "x" still counts as length 1.
    multipart->Write(out);
    EXPECT_EQ(out.str(), "P\r\n--b\r\nContent-Length: 1\r\n\r\nx\r\n--b--\r\n");

    MimeMessage empty;
    empty.GetHeader().AddField("Content-Type", "multipart/mixed; boundary=b");
    // A multipart without parts can be made and attached; the refusal comes only when it is
    // written.
    empty.SetContent(new MimeMultiPartContent(&empty.GetHeader()));
    try {
        Written(empty);
        FAIL() << "a multipart without parts was written";
    } catch (const ErrorException& error) {
        EXPECT_EQ(error.GetMessage(), "Multipart messages need at least 1 body part!");
        EXPECT_EQ(error.GetErrorCode(), 0);
    }
}

TEST(MimeHeader, ContentTypeOfANewMultipartAndItsBoundary) {
    struct Case {
        const char* value;
        const char* boundary;
        const char* after;
    };
    // Making multipart content for a header rewrites its type: related becomes mixed, and a
    // boundary is put in quotes. With a parameter after the boundary, the whole rest, "abc";
    // charset=x, is taken as quoted and loses its first and last character, leaving abc"; charset=
    // as the boundary. Without a boundary none is invented.
    const Case cases[] = {
        {"multipart/related; boundary=abc", "abc", "multipart/mixed; boundary=\"abc\""},
        {"multipart/related; boundary=\"q\"", "q", "multipart/mixed; boundary=\"q\""},
        // The boundary is taken as the last parameter.
        {"multipart/related; boundary=\"abc\"; charset=x", "abc\"; charset=", "multipart/mixed; boundary=\"abc\"; charset=\""},
        {"multipart/related", "", "multipart/mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MimeHeader header;
        header.AddField("Content-Type", c.value);
        EXPECT_EQ(header.GetBoundary(), c.boundary);
        MimeMultiPartContent content(&header);
        EXPECT_EQ(content.GetBoundary(), c.boundary);
        EXPECT_EQ(header.GetField("content-type").GetValue(), c.after);
    }
}

TEST(MimeHeader, FieldsMediaTypesAndLengths) {
    MimeHeader header;
    header.AddField("Content-Type", "text/plain");
    // The name is matched without regard to case. Only the value changes, and the field keeps the
    // spelling it was added with.
    header.SetField("CONTENT-TYPE", "TEXT/x");
    ASSERT_EQ(header.GetFields().size(), 1u);
    EXPECT_EQ(header.GetFields()[0].GetName(), "Content-Type");
    EXPECT_EQ(header.GetMediaType(), kMimeText);
    EXPECT_THROW(header.GetField("Missing"), NoObjectException);
    // -1 means that there is no such field, while a value that is not a number reads as 0.
    EXPECT_EQ(header.GetContentLength(), -1);
    header.SetContentLength(12);
    EXPECT_EQ(header.GetContentLength(), 12);
    header.SetField("Content-Length", "x");
    EXPECT_EQ(header.GetContentLength(), 0);

    // A known type needs a slash and a word before it, so "text" and "/plain" are unknown, just
    // like "foo/bar". Letter case and parameters do not matter.
    const std::pair<const char*, MimeMediaType> types[] = {
        {"text", kMimeUnknown},         {"/plain", kMimeUnknown},         {"foo/bar", kMimeUnknown},
        {"Message/rfc822", kMimeMessage}, {"multipart/mixed; boundary=x", kMimeMultipart}, {"image/png", kMimeImage},
        {"audio/x", kMimeAudio},        {"video/x", kMimeVideo},          {"application/xml", kMimeApplication},
    };
    for (const auto& type : types) {
        MimeHeader typed;
        typed.AddField("Content-Type", type.first);
        EXPECT_EQ(typed.GetMediaType(), type.second) << type.first;
    }
    // A missing field is kept apart from a type that is not recognised.
    EXPECT_EQ(MimeHeader().GetMediaType(), kMimeNoContentType);

    MimeHeader fresh;
    // Each call sets one half of the value, and the field is created when the header has none.
    fresh.SetMediaType(kMimeText);
    fresh.SetSubtype("xml");
    EXPECT_EQ(fresh.GetField("Content-Type").GetValue(), "text/xml");
}

TEST(MimeHeader, LineEndsInNamesOrValuesAreNeverWritten) {
    // A reader would take the text after the line end for a field of its own, so Write throws for
    // a CR or LF in a name or a value, even for a lone CR at the very end.
    const std::pair<const char*, const char*> fields[] = {{"X", "a\r\nInjected: 1"}, {"X\nY", "a"}, {"X", "a\r"}};
    for (const auto& field : fields) {
        MimeHeader header;
        header.AddField(field.first, field.second);
        std::ostringstream out;
        EXPECT_THROW(header.Write(out), ErrorException);
        // The stream may hold something by the time of the throw, but nothing of the value that
        // broke the rule.
        EXPECT_EQ(out.str().find("Injected"), std::string::npos);
    }
}

TEST(MimeMessage, CloneCopiesHeaderAndContents) {
    // The second part is a whole message inside the part, with a header of its own, so the copy
    // has to go down two levels to reach "two".
    std::unique_ptr<MimeMessage> parsed = Parse(
        "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\none\r\n--b\r\n"
        "Content-Type: message/rfc822\r\n\r\nX: 1\r\n\r\ntwo\r\n--b--\r\n");
    ASSERT_TRUE(parsed);
    std::unique_ptr<MimeMessage> copy(parsed->Clone());
    std::vector<std::string> texts;
    copy->GetContent()->CollectTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
    // A multipart made for the copy's header writes its boundary quoted.
    EXPECT_EQ(copy->GetHeader().GetField("Content-Type").GetValue(), "multipart/mixed; boundary=\"b\"");
    // Writing the copy and reading it back shows that its quoted boundary still matches the
    // delimiters around its parts.
    auto again = Parse(Written(*copy));
    ASSERT_TRUE(again);
    // Emptied so that the texts gathered before cannot stand in for those read again.
    texts.clear();
    again->GetContent()->CollectTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
}

TEST(MimeParser, HeaderLines) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // A line that starts with a tab continues the one before, joined by a single space. Blanks
    // before a value are dropped and those after it kept. LF CR ends a line as CR LF does, but a
    // lone CR or LF inside a value stays in it. A name stops at a blank, so "Na me: v" gives "Na"
    // with no value. When the closing empty line is missing, the last field is lost: "Y: 2" does
    // not appear.
    const Case cases[] = {
        {"A: 1\r\nb: 2\r\nB: 3\r\n\r\n", {{"A", "1"}, {"B", "2"}}},
        {"X: a\r\n\tb\r\n\r\n", {{"X", "a b"}}},
        {"X:a\r\n\r\n", {{"X", "a"}}},
        {"X:   a  \r\n\r\n", {{"X", "a  "}}},
        {"X: 1\r\nY: 2\r\n", {{"X", "1"}}},
        {"X: 1\n\rY: 2\n\r\n\r", {{"X", "1"}, {"Y", "2"}}},
        {"Na me: v\r\nZ: 1\r\n\r\n", {{"Na", ""}, {"Z", "1"}}},
        {"X: a\rb\nc\r\n\r\n", {{"X", "a\rb\nc"}}},
        {"\n\rbody", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        MimeHeader header;
        // Read replaces what the header held, so this field must not be in any result.
        header.AddField("Old", "gone");
        header.Read(in);
        EXPECT_EQ(FieldsOf(header), c.fields);
    }
    // A line may begin with a line end only as the full pair that closes the header. Here a lone
    // LF starts the first text, and a lone CR stands before the X in the second.
    for (const char* bad : {"\nX: 1\r\n\r\n", "A: 1\r\n\rX\r\n\r\n"}) {
        std::istringstream in(bad);
        MimeHeader header;
        try {
            header.Read(in);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ErrorException& error) {
            EXPECT_EQ(error.GetMessage(), "Invalid header (newline character at start of line)");
            EXPECT_EQ(error.GetErrorCode(), -1);
        }
    }
}

TEST(MimeParser, TextContentAndItsLength) {
    struct Case {
        const char* length;  // null: no Content-Length
        const char* text;    // null: no message
    };
    // The body has ten bytes. Length 4 cuts it to "0123"; 12 asks for more than there is and gives
    // no message, as does a number too large to hold. Zero and -3 set no limit, so the body is
    // read to its end as if the field were missing.
    const Case cases[] = {{"4", "0123"}, {"12", nullptr}, {"0", "0123456789"}, {nullptr, "0123456789"},
                          {"99999999999999999999", nullptr}, {"-3", "0123456789"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length != nullptr ? c.length : "none");
        std::string text = "Content-Type: text/plain\r\n";
        if (c.length != nullptr) text += std::string("Content-Length: ") + c.length + "\r\n";
        auto message = Parse(text + "\r\n0123456789");
        if (c.text == nullptr) {
            EXPECT_FALSE(message);
            continue;
        }
        ASSERT_TRUE(message);
        ASSERT_NE(TextOf(*message), nullptr);
        EXPECT_EQ(TextOf(*message)->GetText(), c.text);
    }
    // Compared as a raw pointer, since a null result leaves nothing to free.
    EXPECT_EQ(MimeParser::ParseText(""), nullptr);
    // Without a Content-Type the content is text too; an unknown type has none.
    auto bare = Parse("X: 1\r\n\r\nabc");
    ASSERT_TRUE(bare && TextOf(*bare));
    EXPECT_EQ(TextOf(*bare)->GetText(), "abc");
    auto unknown = Parse("Content-Type: model/x\r\nX: 1\r\n\r\nabc");
    ASSERT_TRUE(unknown);
    // Only the content is missing for an unknown type; the message and its header are still
    // returned.
    EXPECT_EQ(unknown->GetContent(), nullptr);
    EXPECT_EQ(unknown->GetHeader().GetField("X").GetValue(), "1");
}

TEST(MimeParser, MultipartBodies) {
    const std::string head = "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
    struct Case {
        const char* name;
        std::string body;
        bool parses;
        std::vector<std::string> texts;
        std::string preamble;
        std::string unread;
    };
    // The preamble keeps its own CR LF, and reading stops right behind "--b--", so "\r\nafter"
    // stays in the stream. In a part, "--x" is ordinary text because it does not match the
    // boundary, whereas "--bx" matches and then goes on wrongly, which fails the whole message.
    // The CR LF before the closing "--b--" belongs to the delimiter, so the kept text ends in
    // "--". A body with no delimiter gives a multipart with no parts and no preamble.
    const Case cases[] = {
        {"preamble, two parts, epilogue", "P\r\n--b\r\n\r\none\r\n--b\r\nX: 1\r\n\r\ntwo\r\n--b--\r\nafter", true,
         {"one", "two"}, "P\r\n", "\r\nafter"},
        {"blank after the boundary", "--b \r\n\r\none\r\n--b--", false, {}, "", ""},
        {"wrong boundary", "--c\r\n\r\none\r\n--b--", false, {}, "", ""},
        {"unterminated part", "--b\r\n\r\none\r\n--b\r\n\r\ntwo", false, {}, "", ""},
        {"CR LF and hyphens inside a part", "--b\r\n\r\na\r\n--x\r\n-\r\n--bx\r\n--b--", false, {}, "", ""},
        {"CR LF and hyphens kept", "--b\r\n\r\na\r\n--x\r\n-\r\n--\r\n--b--", true, {"a\r\n--x\r\n-\r\n--"}, "", ""},
        {"no delimiter at all", "just text", true, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(head + c.body);
        std::unique_ptr<MimeMessage> message(MimeParser::ParseStream(in));
        if (!c.parses) {
            EXPECT_FALSE(message);
            continue;
        }
        ASSERT_TRUE(message);
        auto* multipart = dynamic_cast<MimeMultiPartContent*>(message->GetContent());
        ASSERT_NE(multipart, nullptr);
        std::vector<std::string> texts;
        multipart->CollectTexts(texts);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(multipart->GetPreamble(), c.preamble);
        // Read from the buffer directly, so that an end-of-file flag left by the parser cannot
        // hide what remains.
        const std::string rest((std::istreambuf_iterator<char>(in.rdbuf())), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.unread);
    }
}

TEST(MimeParser, HostileBodiesEndInTheNetworkFamilyOrNoMessage) {
    // An empty boundary parameter.
    EXPECT_THROW(Parse("Content-Type: multipart/mixed; boundary=\r\n\r\n--\r\n"), ErrorException);
    // Deeply nested embedded messages and multiparts stop at the limit.
    std::string nested;
    // Each header makes the rest of the text an embedded message, 2000 levels deep. Here the
    // failure at the limit passes all the way up, and no message results.
    for (int i = 0; i < 2000; ++i) nested += "Content-Type: message/rfc822\r\n\r\n";
    EXPECT_FALSE(Parse(nested + "x"));
    std::string parts = "x";
    for (int i = 0; i < 200; ++i)
    {
        const std::string b = "b" + std::to_string(i);
        // Wraps from the inside out, so b199 is outermost. Each level has its own boundary,
        // otherwise an inner closing line would end an outer part.
        parts = "Content-Type: multipart/mixed; boundary=" + b + "\r\n\r\n--" + b + "\r\n" + parts + "\r\n--" + b + "--";
    }
    // Parts nested past the limit are left out like any part that fails.
    auto outer = Parse(parts);
    ASSERT_TRUE(outer);
    std::vector<std::string> lost;
    outer->GetContent()->CollectTexts(lost);
    // The outer message survives, but the "x" at the centre lies past the limit and is gone with
    // the part that held it.
    EXPECT_TRUE(lost.empty());
    // Within the limit nesting works.
    std::string shallow = "Content-Type: text/plain\r\n\r\ndeep";
    // Ten levels around one text; CollectTexts has to go through all of them to find it.
    for (int i = 0; i < 10; ++i) shallow = "Content-Type: message/rfc822\r\n\r\n" + shallow;
    auto message = Parse(shallow);
    ASSERT_TRUE(message);
    std::vector<std::string> texts;
    message->GetContent()->CollectTexts(texts);
    EXPECT_EQ(texts, std::vector<std::string>{"deep"});
}

TEST(MimeParser, WhatItWritesItReadsBack) {
    MimeMessage message;
    message.GetHeader().AddField("Content-Type", "multipart/related; boundary=zz");
    auto* multipart = new MimeMultiPartContent(&message.GetHeader());
    message.SetContent(multipart);
    // The first body holds a CR LF that must not be taken for the start of a delimiter. The second
    // holds a zero byte, so its length of 9 is given; without it the string would stop after
    // "with".
    for (const std::string& body : {std::string("first\r\nline"), std::string("with\0zero", 9)}) {
        auto* part = new MimeMessage;
        part->GetHeader().AddField("Content-Type", "text/plain");
        auto* text = new MimeTextContent(&part->GetHeader());
        text->SetText(body);
        part->SetContent(text);
        multipart->AddPart(part);
    }
    auto parsed = Parse(Written(message));
    ASSERT_TRUE(parsed);
    std::vector<std::string> texts;
    parsed->GetContent()->CollectTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"first\r\nline", std::string("with\0zero", 9)}));
}

TEST(MimeParser, MultipartsOfPythonsEmailPackagePartForPart) {
    std::string output;
    // The expected values come from a Python script run as a separate process, so this test needs
    // python3 at that path. ASSERT stops here if the run fails, since there would be nothing to
    // compare.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelNet/Tests/mime_email_fixtures.py")},
                                     output),
              0);
    const ovtest::Json samples = ovtest::ParseJson(output);
    ASSERT_EQ(samples.items.size(), 3u);
    for (const ovtest::Json& sample : samples.items) {
        // Wire text and body texts travel as hex, which lets JSON carry bytes it could not hold as
        // plain text.
        const std::string wire = Unhex(sample.At("wire").text);
        SCOPED_TRACE(wire);
        auto message = Parse(wire);
        ASSERT_TRUE(message);
        auto* multipart = dynamic_cast<MimeMultiPartContent*>(message->GetContent());
        ASSERT_NE(multipart, nullptr);
        const auto& parts = sample.At("parts").items;
        // Has to stop the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(multipart->GetPartCount(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            const MimeMessage& part = *multipart->GetPart(i);
            std::map<std::string, std::string> ours;
            for (const MimeHeaderField& field : part.GetHeader().GetFields()) {
                std::string name = field.GetName();
                // Our names are lowered and the script's are used as they come, so the script has
                // to supply lower-case names. The cast matters because tolower is undefined for
                // negative char values. Both sides are maps, so the order of the fields is not
                // compared.
                for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                ours[name] = field.GetValue();
            }
            std::map<std::string, std::string> theirs;
            for (const auto& member : parts[i].At("fields").members) theirs[member.first] = member.second.text;
            EXPECT_EQ(ours, theirs);
            std::vector<std::string> texts, expected;
            // Checked before the pointer is used on the next line, as a part may have no content.
            ASSERT_NE(part.GetContent(), nullptr);
            part.GetContent()->CollectTexts(texts);
            for (const ovtest::Json& text : parts[i].At("texts").items) expected.push_back(Unhex(text.text));
            EXPECT_EQ(texts, expected);
        }
    }
}
