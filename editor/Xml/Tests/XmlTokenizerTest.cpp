// The tokenizer: tokens, expected token ends, line positions, and the
// streams over strings and files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "OvTestSupport.h"
#include "XmlStreams.h"

namespace {

// Collects tokens up to the first failure. The end of the input and a broken token both end the
// loop, so a test of errors has to use the stream itself.
std::vector<std::string> Tokens(const std::string& text) {
    Xml::StringInStream in(text);
    std::vector<std::string> tokens;
    std::string token;
    while (in.readToken(token)) tokens.push_back(token);
    return tokens;
}

using Tokens_t = std::vector<std::string>;

}  // namespace

TEST(XmlTokenizerTest, Tokens) {
    struct Case {
        std::string input;
        Tokens_t tokens;
    };
    // Blanks after "<!" are dropped, so both DOCTYPE rows give the same token. "<?" is joined with
    // a name that ends in xml, as in "<?fooxml", but "<?xml-stylesheet" is split in two. The end
    // of a comment comes as "--" and ">", while "/>" is one token. Quoted text keeps its quotes
    // and may hold brackets and line feeds.
    const Case cases[] = {
        {"<!DOCTYPE a", {"<!DOCTYPE", "a"}},
        {"<! DOCTYPE a", {"<!DOCTYPE", "a"}},
        {"<!-- c -->", {"<!--", "c", "--", ">"}},
        {"<![CDATA[x]]>", {"<![CDATA[", "x", "]", "]", ">"}},
        {"<![x", {"<![", "x"}},
        {"<!)", {"<!", ")"}},
        {"<?xml version", {"<?xml", "version"}},
        {"<?xml-stylesheet x", {"<?", "xml-stylesheet", "x"}},
        {"<?fooxml x", {"<?fooxml", "x"}},
        {"a=b", {"a", "=", "b"}},
        {"a/>", {"a", "/>"}},
        {"a / b", {"a", "/", "b"}},
        {"&amp;x", {"&amp;", "x"}},
        {"\"a>\nb\" c", {"\"a>\nb\"", "c"}},
        {"'a>b'", {"'a>b'"}},
        {"</a>", {"</", "a", ">"}},
        {"< a", {"<", "a"}},
        {"<", {"<"}},
        {"(b,c?)*", {"(", "b", ",", "c", "?", ")", "*"}},
        {"  \t\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.input), c.tokens) << c.input;
    EXPECT_EQ(Tokens("<?fooxml x").front().size(), 8u);
}

TEST(XmlTokenizerTest, ExpectComparesTheTokenEnd) {
    // The token "/>" satisfies ">" and "ab" satisfies "b". Only "c" fails, and the message names
    // the text that was wanted. Callers that need the whole token have to compare it themselves.
    Xml::StringInStream in("/> ab c");
    EXPECT_TRUE(in.expect(">"));
    EXPECT_TRUE(in.expect("b"));
    EXPECT_FALSE(in.expect(">"));
    EXPECT_EQ(in.errorText(), "\">\" expected");
}

TEST(XmlTokenizerTest, FailuresLeaveTheirMessage) {
    std::string token;
    Xml::StringInStream empty("");
    // The end is known before anything is read, so an empty input needs no failed read first.
    EXPECT_TRUE(empty.isEOF());
    char byte = 0;
    EXPECT_FALSE(empty.get(byte));
    EXPECT_FALSE(empty.readToken(token));
    EXPECT_EQ(empty.errorText(), "Unexpected end of stream");

    Xml::StringInStream name("1abc");
    // The whole token is read before it is checked, which is why the message can show it.
    EXPECT_FALSE(name.readName(token));
    EXPECT_EQ(name.errorText(), "not a name: 1abc");

    Xml::StringInStream quote("abc");
    EXPECT_FALSE(quote.readQuoted(token));
    EXPECT_EQ(quote.errorText(), "\"\"\" or \"'\" expected");

    // A quoted text or a reference without its end stops at the end of the input.
    for (const char* open : {"\"never closed", "'never", "&amp"}) {
        Xml::StringInStream in(open);
        EXPECT_FALSE(in.readToken(token)) << open;
        EXPECT_EQ(in.errorText(), "Unexpected end of stream");
    }
}

TEST(XmlTokenizerTest, LineAndColumnOfTheLastByteRead) {
    // The three texts differ only in the line end. A carriage return with a line feed counts as
    // one, so all of them give the same position.
    for (const char* text : {"abcd\nxyz!", "abcd\r\nxyz!", "abcd\rxyz!"}) {
        Xml::StringInStream in(text);
        std::string token;
        ASSERT_TRUE(in.readToken(token));
        ASSERT_TRUE(in.readToken(token));
        EXPECT_EQ(token, "xyz");
        EXPECT_EQ(in.line(), 2) << text;
        // The byte after the name has to be looked at to find the end of the token, but it does
        // not count: column 3 is the z.
        EXPECT_EQ(in.column(), 3) << text;
        // Reading again after going back records no new line.
        in.seek(0);
        ASSERT_TRUE(in.readToken(token));
        ASSERT_TRUE(in.readToken(token));
        EXPECT_EQ(in.line(), 2);
        EXPECT_EQ(in.column(), 3);
    }
    Xml::StringInStream first("ab");
    std::string token;
    ASSERT_TRUE(first.readToken(token));
    EXPECT_EQ(first.line(), 1);
    // Here the token ends with the input and no further byte, and the column is still that of its
    // last byte.
    EXPECT_EQ(first.column(), 2);
}

TEST(XmlTokenizerTest, ValidNames) {
    for (const char* name : {"a", "_a", ":a", "a-b.c:d_9", "Z"}) EXPECT_TRUE(Xml::isValidName(name)) << name;
    // Letters outside ASCII are refused, as the two bytes of the accented letter show. Digits,
    // hyphens and dots may not come first.
    for (const char* name : {"", "1a", "-a", ".a", "a b", "a\xc3\xa9", "a>"}) EXPECT_FALSE(Xml::isValidName(name)) << name;
}

TEST(XmlTokenizerTest, IndentationIsAddedLazily) {
    Xml::StringOutStream out;
    out << "a";
    out.increaseIndent();
    out.increaseIndent();
    // The line feed itself gets no tabs. It only marks the start of a line, and the b that follows
    // brings the two tabs with it.
    out << '\n' << "b";
    EXPECT_EQ(out.str(), "a\n\t\tb");

    Xml::StringOutStream fresh;
    fresh.increaseIndent();
    fresh << "a" << '\n';
    // put() writes the bare byte, so the r has no tab although a new line has begun at level 1.
    fresh.put('r');
    EXPECT_EQ(fresh.str(), "\ta\nr");

    Xml::StringOutStream blank;
    blank.increaseIndent();
    blank << '\n' << '\n';
    // Empty lines stay free of tabs, because a line feed never triggers the indentation.
    EXPECT_EQ(blank.str(), "\n\n");

    Xml::StringOutStream level;
    // The level stops at 0, so one decrease too many does not become a debt for later increases.
    level.decreaseIndent();
    EXPECT_EQ(level.indent(), 0);
}

TEST(XmlTokenizerTest, FileSpecStreams) {
    ovtest::ScratchDir dir;
    const KvelSys::FileSpec spec(dir.File("out.xml"));
    // The old content is longer than the new, so a file that was not cut on opening would show its
    // tail below.
    std::ofstream(dir.File("out.xml")) << "a much longer old content than what follows";
    {
        // The block closes the stream before the bytes are read back from disk.
        Xml::ZRNFileSpecOutStream out(spec);
        ASSERT_TRUE(out.isOpen());
        out << "<a/>";
    }
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("out.xml")), "<a/>");
    {
        Xml::ZRNFileSpecOutStream created(KvelSys::FileSpec(dir.File("new.xml")));
        ASSERT_TRUE(created.isOpen());
        created << "x";
    }
    EXPECT_EQ(ovtest::ReadFileBytes(dir.File("new.xml")), "x");

    Xml::ZRNFileSpecInStream in(spec);
    std::string token;
    ASSERT_TRUE(in.readToken(token));
    EXPECT_EQ(token, "<");
    // The token "<" ends only when the next byte is seen, and that byte is given back, so the
    // position is 1 and not 2.
    EXPECT_EQ(in.tell(), 1);

    Xml::ZRNFileSpecInStream missing(KvelSys::FileSpec(dir.File("missing.xml")));
    EXPECT_TRUE(missing.isEOF());
    // Without an open file the position is -1, which callers can tell from the start of an empty
    // file.
    EXPECT_EQ(missing.tell(), -1);
    EXPECT_FALSE(missing.readToken(token));

    // The input stream keeps a reference to this object, so it is declared first and outlives it.
    std::ifstream file;
    Xml::FileInStream stream(dir.File("out.xml"), file);
    ASSERT_TRUE(stream.readToken(token));
    ASSERT_TRUE(stream.readToken(token));
    EXPECT_EQ(token, "a");
    // Going back makes the same tokens come again, so nothing read ahead may survive the seek.
    stream.seek(0);
    ASSERT_TRUE(stream.readToken(token));
    EXPECT_EQ(token, "<");
}
