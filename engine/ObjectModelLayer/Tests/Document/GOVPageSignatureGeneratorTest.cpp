// Signatures made by walking pages: the entries of small pages written
// out by hand, and, over every page of the corpus, a signature stored as
// bytes and read back matches the one made again from a fresh parse of the
// page, entry for entry, while a page that lost a painted path does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOInitialize.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPageSignature.h"
#include "GOPath.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

typedef GOPageSignature PSG;
// Pairs of code and value, where the value -1 stands for an entry that is written without one.
typedef std::vector<std::pair<int32_t, int32_t>> GOPSGEntries;

// Two pages over one dictionary parse their content each on its own first
// request: two independent content trees.
GOPageContent* GOPSGContent(GOPage& page) { return static_cast<GOPageContent*>(page.GetContent()); }

// Leaves out the object pointer of each entry, since pointers differ from parse to parse and could
// not be written in an expected list.
GOPSGEntries GOPSGCodes(const GOPageSignature& s) {
    GOPSGEntries out;
    for (int32_t i = 0; i < s.GetCount(); ++i) out.emplace_back(s.GetEntry(i).code, s.GetEntry(i).value);
    return out;
}

// Turns entries into one line for readable failures: {13, 0}, {15, -1} becomes "13(0) 15 ".
std::string GOPSGText(const GOPSGEntries& entries) {
    std::string out;
    for (const auto& e : entries)
        out += std::to_string(e.first) + (e.second == -1 ? "" : "(" + std::to_string(e.second) + ")") + " ";
    return out;
}

// Gives each test an initialized library and an empty document of its own. Pages are made through
// the document, while signatures are taken from separate GOPage objects over the same
// dictionaries.
class GOVPageSignatureGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file layer is registered before GOInitialize, and the document is made only after
        // that has succeeded; the ASSERT leaves SetUp early otherwise, with fDocument still null.
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        // The order undoes SetUp: the document goes first, then the handle to its GADoc is
        // dropped, and only then is the library shut down. A handle kept longer would outlive the
        // layer it belongs to.
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GAStream Stream(const std::string& data, const GADict& dict) const {
        // With an empty filter table the bytes are taken as plain content, so tests can write page
        // operators as text.
        const GTable<GAFilter> none;
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, 0);
    }
    // A new page of the document at `index` painting `content`.
    GADict NewPage(int32_t index, const std::string& content) {
        // The page has to be inserted before its dictionary can be fetched by index. Inserting at
        // an index in use would shift later pages, so tests add pages in rising order.
        fDocument->InsertNewPage(index, GRectBase<double>(0, 0, 200, 200));
        const GADict dict = fDocument->GetPage(index)->GetDict();
        dict.Put(GName("Contents"), Stream(content, GADict(fDoc, kGADirect)));
        return dict;
    }
    GOPSGEntries Signature(const GADict& dict, int32_t index, GBuffer* bytes = nullptr) {
        // A new GOPage parses the content afresh from the dictionary, so changes made to another
        // page object's content tree are not seen here. The page is released on return, which is
        // why only codes and values are handed back and not the entries with their objects.
        GSharedObject<GOPage> page(new GOPage(fDocument, dict, index));
        GOPageSignature s;
        page->ComputeSignature(s);
        if (bytes) s.Serialize(*bytes);
        return GOPSGCodes(s);
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

}  // namespace

TEST_F(GOVPageSignatureGeneratorTest, AnEmptyPageIsBeginPageContentAndEnd) {
    // This first page only moves the tested one to index 1, so that the value of entry 13 shows
    // the page index and not a default 0.
    NewPage(0, "");
    const GADict dict = NewPage(1, "");
    GBuffer bytes;
    EXPECT_EQ(Signature(dict, 1, &bytes), (GOPSGEntries{{13, 1}, {15, -1}, {16, -1}, {14, -1}}));
    ASSERT_EQ(bytes.Length(), 12);
    // Entry 13 takes five bytes, its code and then the value 1 as four bytes, lowest first; the
    // entries without a value take one byte each. That makes 8 of the 12 bytes; the last four are
    // covered only by the length check.
    const uint8_t expected[8] = {13, 1, 0, 0, 0, 15, 16, 14};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
}

TEST_F(GOVPageSignatureGeneratorTest, EntriesFollowThePaintingOrderWithEachClipWrittenOnce) {
    struct Row {
        const char* name;
        const char* content;
        GOPSGEntries entries;
    };
    // The 34(3) in the second row is an entry index: entries 0 to 2 are 13, 15 and 0(2), so the
    // first clip's sub-path entry is number 3. In the third row 6(2) counts the clip's two
    // sub-paths and 21(3) the glyphs of "abc". The value of each first entry is a placeholder that
    // the loop replaces with the page index.
    const std::vector<Row> rows = {
        {"two paths under one clip, then one without",
         "q 0 0 100 100 re W n 10 10 m 20 20 l S 30 30 m 40 40 l S Q 50 50 m 60 60 l S",
         {{13, 0}, {15, -1},
          {20, -1}, {6, 1}, {19, -1}, {17, 1},  // the clip, before the first sub-path of the first path
          {19, -1}, {17, 1},                    // the same clip: nothing
          {33, -1}, {19, -1}, {17, 1},          // no clip any more
          {16, -1}, {14, -1}}},
        {"a group of two clips, then its first clip again",
         "q 0 0 100 100 re W n q 10 10 50 50 re W n 1 1 m 2 2 l S Q 3 3 m 4 4 l 5 5 m 6 6 l S Q",
         {{13, 0}, {15, -1},
          {0, 2}, {20, -1}, {6, 1}, {20, -1}, {6, 1}, {1, -1}, {19, -1}, {17, 1},
          {34, 3}, {19, -1}, {19, -1}, {17, 2},  // the first clip by reference to its first sub-path entry
          {16, -1}, {14, -1}}},
        {"a clip path of two sub-paths shared by a text",
         "q 0 0 m 9 9 l 0 9 l h 20 20 m 30 20 l 30 30 l h W n BT /F1 10 Tf (abc) Tj ET 1 1 m 2 2 l f Q",
         {{13, 0}, {15, -1},
          {20, -1}, {20, -1}, {6, 2}, {21, 3},  // the text's clip, then the text with its glyph count
          {19, -1}, {17, 1},
          {16, -1}, {14, -1}}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const GADict dict = NewPage(static_cast<int32_t>(i), rows[i].content);
        GADict resources;
        // The dictionary is changed through this handle and not put back, so the page must already
        // have a Resources dictionary for the font to reach it.
        dict.GetDict(resources, GName("Resources"));
        const GADict font(fDoc, kGADirect);
        font.Put(GName("Type"), GAName(fDoc, GBuffer("Font"), kGADirect));
        font.Put(GName("Subtype"), GAName(fDoc, GBuffer("Type1"), kGADirect));
        font.Put(GName("BaseFont"), GAName(fDoc, GBuffer("Helvetica"), kGADirect));
        const GADict fonts(fDoc, kGADirect);
        fonts.Put(GName("F1"), font);
        resources.Put(GName("Font"), fonts);
        GOPSGEntries expected = rows[i].entries;
        expected[0].second = static_cast<int32_t>(i);
        EXPECT_EQ(GOPSGText(Signature(dict, static_cast<int32_t>(i))), GOPSGText(expected)) << rows[i].name;
    }
}

// The form is appended to the parsed content and never written to the page's stream. The signature
// must therefore come from this same page object; the Signature helper would parse the still empty
// stream and miss the form.
TEST_F(GOVPageSignatureGeneratorTest, FormsAreWrittenAroundTheirContent) {
    const GADict dict = NewPage(0, "");
    const GADict formDict(fDoc, kGADirect);
    formDict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Form"), kGADirect));
    const GAStream form = Stream("1 1 m 2 2 l S", formDict);
    GSharedObject<GOPage> page(new GOPage(fDocument, dict, 0));
    GOPageContent* content = GOPSGContent(*page);
    GOGraphicsState state(GOGraphicsState::GetDefault());
    GOForm* placed = new GOForm(GOXObjectResource::FromStream(form), state);
    content->Append(placed);
    GOPageSignature s;
    page->ComputeSignature(s);
    const GOPSGEntries codes = GOPSGCodes(s);
    // The form adds 9 and 10 around itself and 11 and 12 around its content, whose single path
    // gives 19 and 17(1) just as it would directly on a page.
    const GOPSGEntries expected = {{13, 0}, {15, -1}, {9, -1},  {11, -1}, {19, -1},
                                   {17, 1}, {12, -1}, {10, -1}, {16, -1}, {14, -1}};
    EXPECT_EQ(GOPSGText(codes), GOPSGText(expected));
    // Entry 2 is the opening 9 of the form, after 13 and 15. It keeps the placed object, and
    // IndexOfObject leads back from the object to that entry.
    EXPECT_EQ(s.GetEntry(2).object, static_cast<GOObject*>(placed));
    EXPECT_EQ(s.IndexOfObject(placed), 2);
}

TEST_F(GOVPageSignatureGeneratorTest, EveryCorpusPageMatchesItsStoredSignature) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int64_t pagesCompared = 0;
    int64_t entries = 0;
    int32_t deletions = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(GString(file, GUTF8Encoding::Instance()))));
        } catch (const GException&) {
            continue;  // files the file layer refuses are its tests' business
        }
        const std::vector<GADict> pages = golexertest::DocumentPages(document->GetGADoc());
        for (size_t p = 0; p < pages.size(); ++p) {
            const int32_t index = static_cast<int32_t>(p);
            GOPageSignature made;
            GBuffer bytes;
            GSharedObject<GOPage> first(new GOPage(document.get(), pages[p], index));
            try {
                // Only this first parse may throw. A page that parsed once has to parse again, so
                // an exception from the second parse below is a failure.
                first->ComputeSignature(made);
            } catch (const GException&) {
                continue;  // contents the parser refuses are its tests' business
            }
            made.Serialize(bytes);
            // Built from the bytes alone, as a signature loaded from storage would be.
            const GOPageSignature stored(bytes);
            ASSERT_EQ(stored.GetCount(), made.GetCount()) << "page " << p;

            // A fresh parse of the unchanged page: same signature, every entry to itself.
            GSharedObject<GOPage> again(new GOPage(document.get(), pages[p], index));
            GOPageSignature remade;
            again->ComputeSignature(remade);
            GBuffer remadeBytes;
            remade.Serialize(remadeBytes);
            // Stricter than a match: two parses of the same page must give identical bytes.
            EXPECT_TRUE(remadeBytes == bytes) << "page " << p;
            PSG::Mapping m;
            ASSERT_TRUE(PSG::Match(stored, remade, m, false)) << "page " << p;
            GTable<int32_t> all;
            // Keys are entry numbers in the stored signature and values those in the new one. With
            // an unchanged page each entry must map to its own number.
            for (const auto& pair : m) {
                EXPECT_EQ(pair.first, pair.second) << "page " << p;
                all.Append(pair.first);
            }
            for (int32_t i = 0; i < remade.GetCount(); ++i) {
                // Structural entries may be absent from the mapping, but every other entry must be
                // in it.
                if (!PSG::IsStructural(remade.GetEntry(i).code)) {
                    EXPECT_EQ(m.count(i), 1u) << "page " << p << " leaf " << i;
                }
            }
            GTable<GOObject*> objects;
            PSG::MapObjects(stored, remade, all, objects);
            // Entries without an object add nothing to the table, so k moves only when there is
            // one. If the second of three pairs has no object, the table holds two and k ends at
            // 2.
            int32_t k = 0;
            for (const auto& pair : m) {
                if (GOObject* object = remade.GetEntry(pair.second).object) {
                    ASSERT_LT(k, objects.Count());
                    EXPECT_EQ(objects[k++], object);
                }
            }
            EXPECT_EQ(k, objects.Count());
            ++pagesCompared;
            entries += remade.GetCount();

            // The same page without its last top-level painted path no longer matches.
            GOPageContent* content = GOPSGContent(*again);
            // Walks backwards to find the last path and stops after one deletion, so the changed
            // count does not matter to the loop. Paths inside forms or marked containers are not
            // looked at.
            for (int32_t i = content->GetCount() - 1; i >= 0; --i) {
                GOContentObject* object = content->GetAt(i);
                if (!object->GetTypeSet().Intersects(GOTypeSet(GOPath::kKind))) continue;
                content->Delete(object);
                GOPageSignature fewer;
                // The same page object is used again because the deletion exists only in its
                // content tree, not in the page dictionary.
                again->ComputeSignature(fewer);
                EXPECT_FALSE(PSG::Match(stored, fewer, m, false)) << "page " << p;
                ++deletions;
                break;
            }
        }
    }
    std::printf("pages compared: %lld, entries: %lld, pages with a path deleted: %d\n",
                static_cast<long long>(pagesCompared), static_cast<long long>(entries), deletions);
    // Refused files and pages are skipped silently, so without these two checks a corpus that
    // yielded no page, or no path to delete, would pass without testing anything.
    EXPECT_GT(pagesCompared, 0);
    EXPECT_GT(deletions, 0);
}
