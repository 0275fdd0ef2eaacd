// Taking objects out of object streams before a save: every compressed
// object the document information reaches (mode 0), and the catalog, the
// page-tree nodes and pages, number-tree nodes and the indirect lengths of
// compressed streams reached from the catalog (mode 1).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GAMergeTestSupport.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GASaveInfoTable.h"
#include "GAStream.h"
#include "GANativeObjectFactory.h"
#include "GAVFixObjectCompressionForOldAcrobats.h"
#include "GAVGatherSaveInfo.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"

using namespace nativetest;
using mergetest::TextFile;

namespace {

// What became of an object: still compressed, and whether it was marked
// changed.
struct State {
    bool compressed;
    bool changed;
    bool operator==(const State& other) const { return compressed == other.compressed && changed == other.changed; }
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << (s.compressed ? "compressed" : "plain") << (s.changed ? "+changed" : "");
}

}  // namespace

class GACompressionVisitorTest : public NativeTest {
protected:
    // A file whose objects all sit in object streams, except 25.
    static void FillFile(TextFile& file, TestNativeFactory* factory) {
        const std::map<uint32_t, std::string> objects = {
            {1, "<< /Producer (p) /Extra 2 0 R /Author 8 0 R >>"},
            {2, "<< /A 1 /Sub 3 0 R >>"},
            {3, "[ 1 2 ]"},
            {8, "(Author)"},
            {20, "<< /Type /Catalog /Pages 21 0 R /Names 30 0 R /PageLabels 31 0 R >>"},
            {21, "<< /Type /Pages /Kids [ 22 0 R 23 0 R 24 0 R 25 0 R ] /Count 4 >>"},
            {22, "<< /Type /Page /Parent 21 0 R >>"},
            {23, "<< /Parent 21 0 R /Rotate 90 >>"},
            {24, "<< /Type (Page) /Parent 21 0 R >>"},
            {25, "<< /Type /Page /Parent 21 0 R >>"},
            {30, "<< /Names [ (a) 32 0 R ] >>"},
            {31, "<< /Nums [ 0 33 0 R ] >>"},
            {32, "<< /D [ 1 2 ] >>"},
            {33, "<< /S /D >>"},
        };
        for (const auto& o : objects) {
            file.Add(o.first, o.second);
            if (o.first != 25) factory->inObjectStream.insert(o.first);
        }
    }

    static State StateOf(const GAObject& object) {
        return State{object.IsCompressed(), NativeOf(object)->GetId().IsChanged()};
    }

    static void Walk(const GAObject& root, int32_t mode) {
        GAVFixObjectCompressionForOldAcrobats visitor(mode);
        GADeepProcessingStrategy deep;
        root.GetObjectImp()->Accept(visitor, deep);
    }
};

TEST_F(GACompressionVisitorTest, InformationAndCatalogWalks) {
    const State kept{true, false};
    const State plain{false, true};
    const State untouched{false, false};
    struct Case {
        const char* name;
        uint32_t root;
        int32_t mode;
        std::map<uint32_t, State> expected;
    };
    const Case cases[] = {
        {"information, mode 0", 1, 0,
         {{1, plain}, {2, plain}, {3, plain}, {8, plain}, {20, kept}, {21, kept}, {31, kept}}},
        {"catalog, mode 1", 20, 1,
         {{20, plain},
          {21, plain},
          {22, plain},
          {23, kept},  // a node without "Type"
          {24, kept},  // a "Type" that is not a name
          {25, untouched},
          {30, kept},  // a name-tree node
          {31, plain},
          {32, kept},
          {33, kept},
          {1, kept}}},
        {"catalog, another mode", 20, 2, {{20, kept}, {21, kept}, {22, kept}, {31, kept}, {25, untouched}}},
        {"information, mode 1", 1, 1, {{1, kept}, {2, kept}, {3, kept}, {8, kept}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a document of its own, loaded from the file afresh.
        const GADoc doc(new TestNativeDoc());
        TestNativeFactory* factory = static_cast<TestNativeDoc*>(doc.GetDocImp())->Factory();
        TextFile file(factory);
        FillFile(file, factory);
        auto load = [&](uint32_t number) { return GAObject(factory->GetObject(GAObjectId(number, 0))); };
        Walk(load(c.root), c.mode);
        for (const auto& e : c.expected) EXPECT_EQ(StateOf(load(e.first)), e.second) << e.first;
    }
}

TEST_F(GACompressionVisitorTest, IndirectLengthsOfCompressedStreamsComeOut) {
    // Two streams with indirect lengths; only the first stream is compressed.
    auto make = [&](GAObject& length) {
        const GADict dict(fDoc, kGADirect);
        dict.Put(kGAKeyLength, GANumber(fDoc, 0, kGAIndirect));
        const GAStream stream(fDoc, dict, Bytes("abc"), GTable<GAFilter>(), kGAIndirect);
        GADict stored;
        stream.GetDict(stored);
        stored.Get(length, kGAKeyLength);
        Factory()->inObjectStream.insert(length.GetObjectNumber());
        return stream;
    };
    GAObject length1, length2;
    const GAStream compressed = make(length1);
    const GAStream plain = make(length2);
    ASSERT_TRUE(length1.IsIndirect());
    Factory()->inObjectStream.insert(compressed.GetObjectNumber());
    const GADict catalog(fDoc, kGAIndirect);
    catalog.Put(kGAKeyType, GAName(fDoc, Bytes("Catalog"), kGADirect));
    catalog.Put(GName("A"), compressed);
    catalog.Put(GName("B"), plain);
    // A direct Length has no flag to clear.
    const GADict direct(fDoc, kGADirect);
    const GAStream directLength(fDoc, direct, Bytes("xy"), GTable<GAFilter>(), kGAIndirect);
    Factory()->inObjectStream.insert(directLength.GetObjectNumber());
    catalog.Put(GName("C"), directLength);

    Walk(catalog, 1);
    EXPECT_FALSE(length1.IsCompressed());
    EXPECT_TRUE(compressed.IsCompressed()) << "the stream's own flag is left alone";
    EXPECT_TRUE(length2.IsCompressed());
    EXPECT_TRUE(directLength.IsCompressed());
}

TEST_F(GACompressionVisitorTest, GatheringWalkFixesTheCatalogAsItsOwnWalkWould) {
    // The trailer's entries; the walk takes them in the dictionary's order,
    // so an object that the catalog reaches may be met first under another
    // entry. The save walks the information with mode 0, then gathers with
    // the catalog's fix and walks the catalog after all only when the
    // gathering says it missed something: every flag ends as the two walks
    // of their own leave it.
    const std::vector<std::vector<std::pair<const char*, uint32_t>>> trailers = {
        {{"Info", 1}, {"Root", 20}},
        {{"Extra", 22}, {"Root", 20}},
        {{"Root", 20}, {"Extra", 21}},
        {{"Extra", 31}, {"Info", 1}, {"Root", 20}},
        {{"Extra", 32}, {"Root", 20}},
        {{"Root", 20}, {"Zz", 22}, {"Aa", 31}, {"Info", 1}},
    };
    const uint32_t numbers[] = {1, 2, 3, 8, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33};
    int32_t missed = 0;
    for (size_t t = 0; t < trailers.size(); ++t) {
        SCOPED_TRACE("trailer " + std::to_string(t));
        std::map<uint32_t, State> states[2];
        for (int32_t combined = 0; combined < 2; ++combined) {
            const GADoc doc(new TestNativeDoc());
            TestNativeFactory* factory = static_cast<TestNativeDoc*>(doc.GetDocImp())->Factory();
            TextFile file(factory);
            FillFile(file, factory);
            auto load = [&](uint32_t number) { return GAObject(factory->GetObject(GAObjectId(number, 0))); };
            const GADict trailer(doc, kGADirect);
            for (const auto& entry : trailers[t]) trailer.Put(GName(entry.first), load(entry.second));
            GAObject info, root;
            trailer.Get(info, GName("Info"));
            trailer.Get(root, GName("Root"));
            if (info.IsIndirect()) Walk(info, 0);
            if (combined) {
                GASaveInfoTable table;
                GAVGatherSaveInfo gather(table, true);
                GADeepProcessingStrategy deep;
                trailer.Accept(gather, deep);
                if (gather.CatalogFixMissed()) {
                    ++missed;
                    Walk(root, 1);
                }
                EXPECT_NE(table.Find(GAObjectId(20, 0)), nullptr) << "the gathering itself goes on";
            } else {
                Walk(root, 1);
            }
            for (uint32_t n : numbers) states[combined][n] = StateOf(load(n));
        }
        for (uint32_t n : numbers) EXPECT_EQ(states[1][n], states[0][n]) << n;
    }
    // Both ways were taken.
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, static_cast<int32_t>(trailers.size()));
}

TEST_F(GACompressionVisitorTest, FixAnswersWithoutChangingWhenAskedOnly) {
    const GADoc doc(new TestNativeDoc());
    TestNativeFactory* factory = static_cast<TestNativeDoc*>(doc.GetDocImp())->Factory();
    TextFile file(factory);
    FillFile(file, factory);
    auto load = [&](uint32_t number) { return GAObject(factory->GetObject(GAObjectId(number, 0))); };
    struct Case {
        uint32_t number;
        int32_t mode;
        bool changes;
    };
    const Case cases[] = {{22, 1, true}, {31, 1, true}, {23, 1, false}, {32, 1, false}, {25, 1, false},
                          {32, 0, true}, {25, 0, false}, {22, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " mode " + std::to_string(c.mode));
        const GAObject object = load(c.number);
        const State before = StateOf(object);
        EXPECT_EQ(GAVFixObjectCompressionForOldAcrobats::Fix(object, c.mode, false), c.changes);
        EXPECT_EQ(StateOf(object), before);
    }
    EXPECT_TRUE(GAVFixObjectCompressionForOldAcrobats::Fix(load(22), 1, true));
    EXPECT_EQ(StateOf(load(22)), (State{false, true}));
    EXPECT_FALSE(GAVFixObjectCompressionForOldAcrobats::Fix(load(22), 1, false)) << "already plain";
}

// ---------------------------------------------------------------------------
// Real files

namespace {

// From qpdf's JSON of a file with object streams: the compressed objects
// that the two walks must take out of object streams (everything reachable
// from Info; from the catalog the dictionaries typed Catalog, Pages or Page
// and the number-tree nodes).
const char kExpectedScript[] = R"PY(
import json, re, sys
data = json.load(open(sys.argv[1]))["qpdf"][1]
compressed = set()
for line in open(sys.argv[2]):
    m = re.match(r"(\d+)/(\d+): compressed", line)
    if m: compressed.add((int(m[1]), int(m[2])))
objects, trailer = {}, None
for key, entry in data.items():
    if key == "trailer":
        trailer = entry["value"]
        continue
    m = re.match(r"obj:(\d+) (\d+) R$", key)
    objects[(int(m[1]), int(m[2]))] = entry["value"] if "value" in entry else entry["stream"]["dict"]
ref = re.compile(r"^(\d+) (\d+) R$")
def refs(value, out):
    if isinstance(value, str):
        m = ref.match(value)
        if m: out.append((int(m[1]), int(m[2])))
    elif isinstance(value, list):
        for v in value: refs(v, out)
    elif isinstance(value, dict):
        for v in value.values(): refs(v, out)
def reachable(root):
    seen, todo = set(), []
    refs(root, todo)
    while todo:
        r = todo.pop()
        if r in seen or r not in objects: continue
        seen.add(r)
        refs(objects[r], todo)
    return seen
out = set(reachable(trailer.get("/Info")))
for r in reachable(trailer.get("/Root")):
    v = objects.get(r)
    if isinstance(v, dict) and (v.get("/Type") in ("/Catalog", "/Pages", "/Page") or "/Nums" in v):
        out.add(r)
for n, g in sorted(compressed):
    print(n, g, 1 if (n, g) in out else 0)
)PY";

}  // namespace

class GACompressionVisitorCorpusTest : public doctest::FileLayerTest {};

TEST_F(GACompressionVisitorCorpusTest, RealFilesKeepTheirStructureOutOfObjectStreams) {
    if (!HaveTool("qpdf") || !HaveTool("python3")) GTEST_SKIP() << "qpdf or python3 is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::string script = fScratch.File("expected.py");
    doctest::WriteFile(script, kExpectedScript);
    int32_t files = 0;
    for (const char* name : {"160F-2019.pdf", "annotation-choice-widget.pdf"}) {
        SCOPED_TRACE(name);
        const std::string generated = fScratch.File(std::string("os-") + name);
        bool ok = false;
        RunTool({"qpdf", "--object-streams=generate", corpus + "/" + name, generated}, ok);
        if (!ok) continue;
        const std::string xrefPath = generated + ".xref";
        doctest::WriteFile(xrefPath, RunTool({"qpdf", "--show-xref", generated}, ok));
        ASSERT_TRUE(ok);
        const std::string jsonPath = generated + ".json";
        doctest::WriteFile(jsonPath, RunTool({"qpdf", "--json=2", "--json-key=qpdf", generated}, ok));
        ASSERT_TRUE(ok);
        const std::string listing = RunTool({"python3", script, jsonPath, xrefPath}, ok);
        ASSERT_TRUE(ok);
        std::map<std::pair<uint32_t, uint16_t>, bool> expected;  // compressed id -> taken out
        std::istringstream lines(listing);
        uint32_t number = 0, generation = 0, out = 0;
        while (lines >> number >> generation >> out) expected[{number, static_cast<uint16_t>(generation)}] = out != 0;
        ASSERT_FALSE(expected.empty());

        GADoc doc(doctest::Path(generated), GBuffer(), 1);
        GANativeObjectFactory* factory = static_cast<GANativeObjectFactory*>(doc.GetObjectFactory());
        const GADict trailer = factory->GetTrailer();
        GAObject info, root;
        trailer.Get(info, GName("Info"));
        trailer.Get(root, GName("Root"));
        {
            GAVFixObjectCompressionForOldAcrobats visitor(0);
            GADeepProcessingStrategy deep;
            info.GetObjectImp()->Accept(visitor, deep);
        }
        {
            GAVFixObjectCompressionForOldAcrobats visitor(1);
            GADeepProcessingStrategy deep;
            root.GetObjectImp()->Accept(visitor, deep);
        }
        for (const auto& e : expected) {
            const GAObjectId id(e.first.first, e.first.second);
            EXPECT_EQ(factory->IsCompressed(id), !e.second) << e.first.first;
        }
        doc.Close();
        ++files;
    }
    EXPECT_GT(files, 0);
}
