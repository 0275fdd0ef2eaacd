#pragma once
// What the lexer tests share: the object and file layers started around each
// test with a new document in which content streams are made, and a readable
// form of a token stream.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GADict.h"

#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GOContentLexer.h"
#include "GTable.h"

namespace golexertest {

inline GBuffer Bytes(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }
inline std::string Str(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

class LexerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stream holding the bytes as they are.
    GAStream Plain(const std::string& data) const;
    // A stream holding the bytes Flate-compressed.
    GAStream Flate(const std::string& data) const;
    // A stream whose stored bytes are given as they are and whose dictionary
    // names the filter: its decoding fails where they are no data of it.
    GAStream Encoded(const std::string& stored, const char* filter = "FlateDecode") const;

    GTable<GAStream> List(const std::vector<std::string>& contents) const;

    GADoc fDoc;
};

// The bytes in lower-case hexadecimal, two digits each.
std::string Hex(const GBuffer& bytes);

// Every byte up to the end, read through NextByte.
std::string AllBytes(GOContentLexer& lexer);

// The tokens up to the end, one word each, separated by spaces: "I12",
// "R0.5" (the value printed with %.17g), "/name", "(string)", "<hex string>"
// (the bytes), and "#code" for the others. At most `limit` tokens.
std::string Tokens(GOContentLexer& lexer, int32_t limit = 100000);

// The page dictionaries below a page-tree node in tree order, each node once
// and at most 64 levels deep (corpus files may hold cycles).
void CorpusPages(const GADict& node, std::set<const void*>& seen, std::vector<GADict>& out, int32_t depth);
// The page dictionaries of a document, as CorpusPages finds them from its catalog.
std::vector<GADict> DocumentPages(const GADoc& doc);
// The content streams of a page: its one stream or the streams of its array.
GTable<GAStream> PageContents(const GADict& page);

}  // namespace golexertest
