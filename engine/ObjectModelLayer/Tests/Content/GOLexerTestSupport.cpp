/*
 * Starts the object layer and opens a document around each lexer test, makes content streams in
 * that document, and turns what a lexer delivers into strings that can be compared. The page
 * helpers go from a document's catalog down the page tree to the page dictionaries, and from a
 * page to its content streams, which can then be given to a lexer.
 */
#include "GOLexerTestSupport.h"

#include <cstdio>
#include <memory>

#include "GADict.h"
#include "GAArray.h"
#include "GAFileLayer.h"
#include "GAFlateFilter.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"

namespace golexertest {

void LexerTest::SetUp() {
    RegisterFileLayer();
    // A failure here leaves SetUp at once, so the document stays unopened and TearDown has to
    // check before closing it.
    ASSERT_TRUE(InitializeObjectLayer());
    fDoc.Open();
}

void LexerTest::TearDown() {
    if (fDoc.IsValid()) fDoc.Close();
    // The handle is let go while the object layer still runs.
    fDoc = GADoc();
    TerminateObjectLayer();
    // Hooks are global, so those a test has set are replaced by defaults before the next test.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

GAStream LexerTest::Plain(const std::string& data) const {
    const GTable<GAFilter> none;
    return GAStream(fDoc, GADict(fDoc, kGADirect), Bytes(data), none, 0);
}

GAStream LexerTest::Flate(const std::string& data) const {
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    return GAStream(fDoc, GADict(fDoc, kGADirect), Bytes(data), filters, 0);
}

GAStream LexerTest::Encoded(const std::string& stored, const char* filter) const {
    const GADict dict(fDoc, kGADirect);
    // The filter is only named in the dictionary while the filter table stays empty, so the stored
    // bytes are not encoded on the way in.
    dict.Put(GName("Filter"), GAName(fDoc, GBuffer(filter), kGADirect));
    const GTable<GAFilter> none;
    return GAStream(fDoc, dict, Bytes(stored), none, 1);
}

GTable<GAStream> LexerTest::List(const std::vector<std::string>& contents) const {
    GTable<GAStream> list;
    for (const std::string& c : contents) list.Append(Plain(c));
    return list;
}

std::string AllBytes(GOContentLexer& lexer) {
    std::string out;
    for (;;) {
        const uint8_t c = lexer.NextByte();
        // A zero byte can also be data, so it ends the loop only together with IsAtEnd.
        if (c == 0 && lexer.IsAtEnd()) return out;
        out += static_cast<char>(c);
    }
}

std::string Tokens(GOContentLexer& lexer, int32_t limit) {
    std::string out;
    for (int32_t i = 0; i < limit; ++i) {
        const int32_t token = lexer.NextToken();
        if (token == kGOTokEnd) return out;
        if (!out.empty()) out += ' ';
        char number[64];
        switch (token) {
            case kGOTokInteger:
                std::snprintf(number, sizeof number, "I%d", lexer.GetInteger());
                out += number;
                break;
            case kGOTokReal:
                // Seventeen digits tell any two doubles apart: 0.5 prints as R0.5, but 0.1 as
                // R0.10000000000000001.
                std::snprintf(number, sizeof number, "R%.17g", lexer.GetReal());
                out += number;
                break;
            case kGOTokName:
                out += "/" + Str(lexer.GetName());
                break;
            case kGOTokString:
                out += lexer.IsHexString() ? "<" + Str(lexer.GetString()) + ">" : "(" + Str(lexer.GetString()) + ")";
                break;
            default:
                out += "#" + std::to_string(token);
                break;
        }
    }
    // Reached when the limit is used up before the end token is seen. With a limit of 2, content
    // of exactly two tokens gets the dots as well.
    return out + " ...";
}

void CorpusPages(const GADict& node, std::set<const void*>& seen, std::vector<GADict>& out, int32_t depth) {
    // Nodes are told apart by their underlying object, so two handles to one node count as one.
    // The set breaks cycles and the depth bounds the recursion.
    if (depth > 64 || !seen.insert(node.GetObjectImp()).second) return;
    GAObject kids;
    node.Get(kids, GName("Kids"));
    // A node without a Kids array is taken for a page, whatever its type entry says.
    if (!kids.IsValid() || kids.GetType() != kGAArray) {
        out.push_back(node);
        return;
    }
    const GAArray array(kids);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject kid;
        array.Get(kid, i);
        if (kid.IsValid() && kid.GetType() == kGADict) CorpusPages(GADict(kid), seen, out, depth + 1);
    }
}

std::vector<GADict> DocumentPages(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    std::vector<GADict> pages;
    std::set<const void*> seen;
    if (root.IsValid() && root.GetType() == kGADict) CorpusPages(GADict(root), seen, pages, 0);
    return pages;
}

GTable<GAStream> PageContents(const GADict& page) {
    GTable<GAStream> streams;
    GAObject contents;
    page.Get(contents, GName("Contents"));
    // A page without contents gives an empty list, not an error.
    if (!contents.IsValid()) return streams;
    if (contents.GetType() == kGAStream) {
        streams.Append(GAStream(contents));
    } else if (contents.GetType() == kGAArray) {
        const GAArray array(contents);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject item;
            array.Get(item, i);
            // Array items that are not streams are skipped, and the others keep their order.
            if (item.IsValid() && item.GetType() == kGAStream) streams.Append(GAStream(item));
        }
    }
    return streams;
}

std::string Hex(const GBuffer& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace golexertest
