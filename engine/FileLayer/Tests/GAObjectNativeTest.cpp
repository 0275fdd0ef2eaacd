// File-backed objects: identity, container edits and their bookkeeping,
// loading through references, copies and clones, and the exact text the
// object writer produces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GAArrayIterator.h"
#include "GAArrayNativeImp.h"
#include "GAHashingStrategy.h"
#include "GABool.h"
#include "GABoolNativeImp.h"
#include "GACloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADictNativeImp.h"
#include "GAException.h"
#include "GAName.h"
#include "GANameNativeImp.h"
#include "GANativeIndirectReference.h"
#include "GANull.h"
#include "GANumber.h"
#include "GANumberNativeImp.h"
#include "GAObjectNativeImp.h"
#include "GAString.h"
#include "GAStringNativeImp.h"
#include "GAUndoSuspender.h"
#include "GName.h"
#include "GNumerics.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

using namespace nativetest;

namespace {

using doctest::ThrownId;

// Answers every child with one decision; remembers clones by source.
class TableCloneStrategy : public GACloneStrategy {
public:
    // The one decision given here answers both the keyed and the element question, so a test that
    // needs skipping, sharing and replacing builds a separate strategy for each.
    explicit TableCloneStrategy(int32_t decision) : fDecision(decision) {}

    int32_t Decide(const GName&, const GAObject&) override { return fDecision; }
    int32_t DecideElement(const GAObject&) override { return fDecision; }
    GAObject GetReplacement(const GName&, const GAObject&) override { return replacement; }
    GAObject GetElementReplacement(const GAObject&) override { return replacement; }
    // Source and clone go to the same index of two parallel vectors. Pushing to one without the
    // other would make FindClone return the wrong clone.
    void RecordClone(const GAObject& source, const GAObject& clone) override {
        sources.push_back(source);
        clones.push_back(clone);
    }
    // Does nothing, so a pair once recorded stays findable for as long as the strategy lives.
    void ForgetClone(const GAObject&) override {}
    // Compares by identity, not by value: two equal numbers are still two sources. On a miss the
    // out parameter is left as the caller passed it.
    bool FindClone(const GAObject& source, GAObject& clone) override {
        for (size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].IsSameObject(source)) {
                clone = clones[i];
                return true;
            }
        }
        return false;
    }

    // Handed out for every child when the decision is to replace. A test has to set it before
    // cloning; until then it is a default handle, which reads as null.
    GAObject replacement;
    std::vector<GAObject> sources;
    std::vector<GAObject> clones;

private:
    int32_t fDecision;
};

// Fixture whose helpers build objects the two ways the tests need them: entered in the factory's
// table under a chosen id, or newly made in fDoc. The makers return plain GAObject handles, which
// a test wraps again in GAString or GANumber when it needs the typed calls.
class GAObjectNativeTest : public NativeTest {
protected:
    // An object as if loaded from the file under {number, generation}.
    template <class Imp, class... Args>
    GAObject Loaded(uint32_t number, uint16_t generation, Args&&... args) {
        // The id comes first and the remaining arguments go on to the implementation's
        // constructor, so Loaded<GANumberNativeImp>(5, 2, 42.0) makes the number 42 under 5 2.
        Imp* imp = new Imp(GAObjectId(number, generation), std::forward<Args>(args)...);
        // The handle exists before the factory is told of the object and is what the caller gets
        // back, so the test holds the object from the start.
        GAObject handle(imp);
        Factory()->EnterLoaded(imp);
        return handle;
    }
    GAObject Number(double value, int32_t mode = kGADirect) { return GANumber(fDoc, value, mode); }
    GAObject Name(const char* text, int32_t mode = kGADirect) { return GAName(fDoc, GBuffer(text), mode); }
    GAObject String(const std::string& bytes, int32_t mode = kGADirect) { return GAString(fDoc, Bytes(bytes), mode); }
};

// Returns a copy of the id taken at the moment of the call. After an edit that changes owner or
// marks, it has to be called again.
GAObjectId NativeIdOf(const GAObject& object) { return NativeOf(object)->GetId(); }

}  // namespace

// ---------------------------------------------------------------------------
// Serialisation

TEST_F(GAObjectNativeTest, EveryTypeIsWrittenByteExact) {
    GAUndoSuspender quiet(fDoc);
    struct Case {
        const char* what;
        GAObject object;
        std::string text;
    };
    // The bytes 0A and FF are expected back as <0aff>: two lower-case digits for each byte, with
    // the leading zero kept.
    GAString hex(String("\x0A\xFF"));
    hex.SetHex(true);
    GAString emptyHex(String(""));
    emptyHex.SetHex(true);
    // The length is passed because the data contains a zero byte. The stored pairs 41 00 and 01 04
    // have the low byte first; the writer puts FE FF in front and swaps each pair, giving 00 41 04
    // 01.
    GAObject unicode(new GAStringNativeImp(GAObjectId(), Bytes(std::string("A\0\x01\x04", 4))));
    static_cast<GAStringNativeImp*>(unicode.GetObjectImp()->AsString())->SetUnicode(true);
    // Three bytes do not make whole pairs. A and B are swapped as usual, and the unpaired C is
    // written last as it stands, so BAC follows the FE FF mark.
    GAObject oddUnicode(new GAStringNativeImp(GAObjectId(), Bytes("ABC")));
    static_cast<GAStringNativeImp*>(oddUnicode.GetObjectImp()->AsString())->SetUnicode(true);

    // Each expected text starts with the separating space. Numbers have no exponent: 2.000001
    // becomes 2 within the tolerance, while 1e-7 keeps its digits and only 1e-17 drops to 0. Name
    // escapes differ in case, #0A and #2F against #e9. In strings a line feed stays raw but a
    // carriage return becomes \r, since a PDF reader takes a raw one for a line feed.
    const std::vector<Case> cases = {
        {"null", GAObject(), " null"},
        {"true", GABool(fDoc, true, kGADirect), " true"},
        {"false", GABool(fDoc, false, kGADirect), " false"},
        {"3.0", Number(3.0), " 3"},
        {"-0.25", Number(-0.25), " -0.25"},
        {"1e-7", Number(1e-7), " 0.0000001"},
        {"8e-06", Number(8e-06), " 0.000008"},
        {"-8e-06", Number(-8e-06), " -0.000008"},
        {"0.00012345", Number(0.00012345), " 0.00012345"},
        {"1e-17", Number(1e-17), " 0"},
        {"2.000001", Number(2.000001), " 2"},
        {"100000.5", Number(100000.5), " 100000.5"},
        {"-7", Number(-7), " -7"},
        {"2^32", Number(4294967296.0), " 4294967296"},
        {"1e20", Number(1e20), " 100000000000000000000"},
        {"0.1", Number(0.1), " 0.1"},
        {"name", Name("Type"), " /Type"},
        {"name escapes", Name("A B#("), " /A#20B#23#28"},
        {"name high byte", Name("\xE9"), " /#e9"},
        {"name fixed escapes", Name("a\nb/c"), " /a#0Ab#2Fc"},
        {"empty name", Name(""), " /"},
        {"literal string", String(std::string("a\n()\\\r", 6)), std::string(" (a\n\\(\\)\\\\\\r)")},
        {"control and high bytes", String(std::string("\x01\x7F\xFF\t", 4)), std::string(" (\x01\x7F\xFF\t)", 7)},
        {"empty string", String(""), " ()"},
        {"hex string", hex, " <0aff>"},
        {"empty hex string", emptyHex, " <>"},
        {"unicode string", unicode, std::string(" (\xFE\xFF\0A\x04\x01)", 9)},
        {"odd unicode string", oddUnicode, std::string(" (\xFE\xFF" "BAC)", 8)},
        {"reference", GAObject(new GANativeIndirectReference(GAObjectId(3, 0))), " 3 0 R"},
        {"reference generation", GAObject(new GANativeIndirectReference(GAObjectId(17, 65535))), " 17 65535 R"},
    };
    for (const Case& c : cases) {
        int64_t count = 0;
        EXPECT_EQ(Written(c.object, nullptr, &count), c.text) << c.what;
        // The writer's own count must include the leading separator: " 3 0 R" counts 6. File
        // offsets can only be derived from it if it matches the bytes produced.
        EXPECT_EQ(count, static_cast<int64_t>(c.text.size())) << c.what;
    }
}

// Short names and keys are escaped on the stack, long ones on the heap: both
// sides of the limit, plain and escaped bytes, as values and as keys.
TEST_F(GAObjectNativeTest, NamesOfEveryLengthAreWrittenWhole) {
    GAUndoSuspender quiet(fDoc);
    struct Case {
        char byte;
        const char* escaped;
    };
    // The letter stays one character, while the other two bytes each grow to three. The same name
    // length therefore gives two very different text lengths.
    const Case kinds[] = {{'a', "a"}, {'#', "#23"}, {'\xE9', "#e9"}};
    for (const Case& kind : kinds) {
        // For the escaped bytes, lengths 84 to 87 give texts of 252, 255, 258 and 261 characters,
        // so buffer handling is tried in steps of one escape. The plain letter needs the longer
        // names to reach such sizes.
        for (size_t length : {size_t(1), size_t(28), size_t(84), size_t(85), size_t(86), size_t(87), size_t(129),
                              size_t(1000)}) {
            const std::string bytes(length, kind.byte);
            std::string text;
            for (size_t i = 0; i < length; ++i) text += kind.escaped;
            const std::string label = std::string(1, kind.byte) + " x " + std::to_string(length);
            int64_t count = 0;
            EXPECT_EQ(Written(GAName(fDoc, Bytes(bytes), kGADirect), nullptr, &count), " /" + text) << label;
            // The 2 stands for the leading space and the slash: 28 escaped bytes make 84
            // characters and a count of 86.
            EXPECT_EQ(count, static_cast<int64_t>(text.size() + 2)) << label;
            // A new dictionary for each length keeps the expected text down to a single entry.
            GADict dict(fDoc, kGADirect);
            dict.Put(GName(Bytes(bytes)), Number(1));
            EXPECT_EQ(Written(dict), "\r<< /" + text + " 1\r>>") << label;
        }
    }
}

// Headers and references at the ends of the number and generation ranges.
TEST_F(GAObjectNativeTest, HeadersAndReferencesCarryTheWidestNumbers) {
    // The number shares its word with flag bits such as kDirect, so the mask is also the largest
    // number an id can carry.
    const uint32_t widest = GAObjectId::kNumberMask;
    const std::string digits = std::to_string(widest);
    EXPECT_EQ(Written(GAObject(new GANativeIndirectReference(GAObjectId(widest, 65535)))), " " + digits + " 65535 R");
    GAObject number = Loaded<GANumberNativeImp>(widest, 65535, 7.0);
    EXPECT_EQ(Written(number), "\r" + digits + " 65535 obj 7\rendobj");
    TestRenumbering table;
    // The arguments are the old pair followed by the new one. Number and generation are both
    // replaced, so 65535 must not show up in the header below.
    table.Add(widest, 65535, 1, 0);
    EXPECT_EQ(Written(number, &table), "\r1 0 obj 7\rendobj");
}

TEST_F(GAObjectNativeTest, IndirectObjectsCarryHeaderAndEndobj) {
    GAObject catalog = Loaded<GADictNativeImp>(12, 0);
    GAObject pages = Loaded<GADictNativeImp>(3, 0);
    GADict dict(catalog);
    dict.Put(GName("Type"), Name("Catalog"));
    // Pages is indirect, so the catalog's text contains only 3 0 R; the contents of object 3 would
    // be written on their own. The direct name Catalog appears in place.
    dict.Put(GName("Pages"), pages);
    int64_t count = 0;
    const std::string text = Written(catalog, nullptr, &count);
    EXPECT_EQ(text, "\r12 0 obj\r<< /Type /Catalog /Pages 3 0 R\r>>\rendobj");
    EXPECT_EQ(count, static_cast<int64_t>(text.size()));

    GAArray array(fDoc, kGADirect);
    array.Append(Number(1));
    array.Append(Number(0.5));
    array.Append(GABool(fDoc, true, kGADirect));
    // A direct array has neither header nor endobj. It starts on a line of its own, and the
    // closing bracket follows a carriage return.
    EXPECT_EQ(Written(array), "\r[ 1 0.5 true\r]");

    GAObject number = Loaded<GANumberNativeImp>(5, 2, 42.0);
    // A scalar follows obj on the same line after its usual space, unlike a container, which
    // begins with a carriage return.
    EXPECT_EQ(Written(number), "\r5 2 obj 42\rendobj");

    GAArray nested(fDoc, kGADirect);
    nested.Append(GAArray(fDoc, kGADirect));
    nested.Append(GADict(fDoc, kGADirect));
    nested.Append(GAObject());
    // Empty containers still put the closing mark on a new line. The null element is written out,
    // because dropping it would shift the positions of the elements after it.
    EXPECT_EQ(Written(nested), "\r[\r[\r]\r<<\r>> null\r]");
}

TEST_F(GAObjectNativeTest, RenumberingAppliesToHeadersReferencesAndFallsBackToOwnIds) {
    GAObject array = Loaded<GAArrayNativeImp>(4, 0);
    GAObject first = Loaded<GANumberNativeImp>(8, 0, 1.0);
    GAObject second = Loaded<GANumberNativeImp>(9, 1, 2.0);
    GAArray(array).Append(first);
    GAArray(array).Append(second);
    // The table is consulted both for the array's own header, 4 0 to 1 0, and for the reference to
    // 8 0, which becomes 2 0. Using it in one place only would leave references pointing at the
    // wrong objects.
    TestRenumbering table;
    table.Add(4, 0, 1, 0);
    table.Add(8, 0, 2, 0);
    // 9 1 has no record: written under its own pair.
    EXPECT_EQ(Written(array, &table), "\r1 0 obj\r[ 2 0 R 9 1 R\r]\rendobj");
}

// The writer's text is real PDF: a file made of it opens in an independent
// reader, which reads back the same values.
TEST_F(GAObjectNativeTest, WrittenObjectsReadBackInAnIndependentReader) {
    // The check depends on two external programs, so without them the test is skipped rather than
    // failed.
    if (!HaveTool("qpdf") || !HaveTool("python3")) GTEST_SKIP() << "qpdf or python3 is not installed";
    GAUndoSuspender quiet(fDoc);
    GAObject catalog = Loaded<GADictNativeImp>(1, 0);
    GAObject pages = Loaded<GADictNativeImp>(2, 0);
    GAObject values = Loaded<GAArrayNativeImp>(3, 0);
    GADict(catalog).Put(GName("Type"), Name("Catalog"));
    GADict(catalog).Put(GName("Pages"), pages);
    // Values is an extra catalog key whose only purpose is to make the test array reachable from
    // the root. The empty Kids and a Count of 0 keep the page tree well formed without any page.
    GADict(catalog).Put(GName("Values"), values);
    GADict(pages).Put(GName("Type"), Name("Pages"));
    GADict(pages).Put(GName("Kids"), GAArray(fDoc, kGADirect));
    GADict(pages).Put(GName("Count"), Number(0));
    GAArray list(values);
    list.Append(String(std::string("a\n()\\\r\xE9", 7)));
    GAString hex(String("\x0A\xFF"));
    hex.SetHex(true);
    list.Append(hex);
    list.Append(Name("A B#(/\xE9"));
    list.Append(Number(-0.25));
    list.Append(Number(100000.5));
    list.Append(Number(7.0));
    list.Append(GABool(fDoc, false, kGADirect));
    list.Append(GAObject());

    std::string file = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    // The order must be 1, 2, 3: the cross-reference section below lists its entries by position
    // from 0, so another order would give objects each other's offsets.
    for (const GAObject* object : {&catalog, &pages, &values}) {
        // The recorded offset is that of the number, after the carriage return.
        offsets.push_back(file.size() + 1);
        file += Written(*object);
    }
    // Skips the carriage return written before the keyword, so that startxref points at the x of
    // xref.
    const size_t xref = file.size() + 1;
    // The section covers four numbers starting at 0, and entry 0 is the customary free one. Each
    // entry must be exactly 20 bytes, line end included, because readers find entries by
    // multiplication.
    file += "\rxref\r\n0 4\r\n0000000000 65535 f\r\n";
    for (size_t offset : offsets) {
        char line[32];
        // Ten digits, five digits, the letter, two spaces and the line end make 20 bytes, which
        // with the closing zero fit well within 32.
        std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offset);
        file += line;
    }
    // Size is one more than the highest object number, so three objects and entry 0 give 4.
    file += "trailer\r\n<< /Size 4 /Root 1 0 R >>\r\nstartxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n";
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("written.pdf");
    {
        // Binary mode keeps line ends untranslated. A platform that widened them would shift every
        // recorded offset. The block closes the file before qpdf opens it.
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    bool ok = false;
    const std::string check = RunTool({"qpdf", "--check", path}, ok);
    EXPECT_TRUE(ok) << "qpdf --check failed: " << check;
    const std::string jsonPath = scratch.File("written.json");
    {
        // The tool's output is taken as a string and then stored, because the comparison reads the
        // JSON from a path.
        const std::string json = RunTool({"qpdf", "--json=2", "--json-key=qpdf", path}, ok);
        ASSERT_TRUE(ok);
        FILE* out = std::fopen(jsonPath.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(json.data(), 1, json.size(), out);
        std::fclose(out);
    }
    // The total guards against a comparison that passes by looking at too little. It agrees with
    // three objects, three entries in each of the two dictionaries and eight array elements.
    EXPECT_EQ(CompareWithQpdfJson(jsonPath, {1, 2, 3}, {catalog, pages, values}, "written file"), 17);
}

// ---------------------------------------------------------------------------
// Identity

TEST_F(GAObjectNativeTest, IdentityQueriesOfDirectIndirectAndReferenceObjects) {
    GAObject direct = Number(1);
    EXPECT_TRUE(direct.IsDirect());
    EXPECT_EQ(direct.GetCreationMode(), kGADirect);
    EXPECT_FALSE(direct.IsInline());
    // A direct object has no number or generation to give out, so asking throws instead of
    // answering 0 or its owner's pair.
    EXPECT_EQ(ThrownId([&] { direct.GetObjectNumber(); }), 1000101);
    EXPECT_EQ(ThrownId([&] { direct.GetGeneration(); }), 1000101);
    // The id differs from the one for a new indirect object below: 1000106 for a direct object,
    // 1000107 for one that has no place in the file yet.
    EXPECT_EQ(ThrownId([&] { direct.GetByteOffset(); }), 1000106);

    GAObject indirect = Number(2, kGAIndirect);
    EXPECT_TRUE(indirect.IsIndirect());
    EXPECT_EQ(indirect.GetCreationMode(), kGAIndirect);
    EXPECT_GT(indirect.GetObjectNumber(), 0u);
    EXPECT_TRUE(NativeIdOf(indirect).IsNew());
    EXPECT_TRUE(indirect.GetDoc().GetDocImp() == fDoc.GetDocImp());
    // A new object has no place in the file.
    EXPECT_EQ(ThrownId([&] { indirect.GetByteOffset(); }), 1000107);
    GAObject loaded = Loaded<GANumberNativeImp>(40, 3, 1.0);
    // The byte offset is looked up by id in the factory, so the test sets it there and not on the
    // object.
    Factory()->offsets.Set(GAObjectId(40, 3), 1234);
    EXPECT_EQ(loaded.GetByteOffset(), 1234);
    EXPECT_EQ(loaded.GetGeneration(), 3);

    // A reference answers its generation although its id is another object's.
    GAObject reference(new GANativeIndirectReference(GAObjectId(40, 3)));
    EXPECT_EQ(reference.GetGeneration(), 3);
    // The type is that of the reference itself, although 40 3 is loaded and is a number. Asking
    // for the type does not resolve it.
    EXPECT_EQ(reference.GetType(), kGAIndirectReference);

    // Objects without a document.
    GAObject orphan(new GANumberNativeImp(1.0));
    // Queries that have to go through the document throw 1000102. IsLoaded below is the exception
    // and answers true without one.
    EXPECT_EQ(ThrownId([&] { orphan.GetDoc(); }), 1000102);
    EXPECT_EQ(ThrownId([&] { orphan.GetReferenceCount(); }), 1000102);
    EXPECT_EQ(ThrownId([&] { orphan.IsCompressed(); }), 1000102);
    EXPECT_TRUE(orphan.IsLoaded());
}

TEST_F(GAObjectNativeTest, ContainersGiveTheirIdentityToDirectChildrenAndTakeItBack) {
    GAObject outer = Loaded<GADictNativeImp>(7, 2);
    GAArray middle(fDoc, kGADirect);
    GADict inner(fDoc, kGADirect);
    GAString text(String("x"));
    inner.Put(GName("T"), text);
    // The tree is built from the inside out while no part has an owner, so the number is still 0
    // at every level.
    middle.Append(inner);
    EXPECT_EQ(NativeIdOf(text).GetNumber(), 0u);
    // A single Put at the top must carry the owner's pair through the array and the inner
    // dictionary down to the string, since a deep child finds its owner by that number.
    GADict(outer).Put(GName("M"), middle);
    // The casts are needed because the braces must hold one pointer type, while the three handles
    // are of different classes.
    for (const GAObject* child : {static_cast<const GAObject*>(&middle), static_cast<const GAObject*>(&inner),
                                  static_cast<const GAObject*>(&text)}) {
        EXPECT_EQ(NativeIdOf(*child).GetNumber(), 7u);
        EXPECT_EQ(NativeIdOf(*child).GetGeneration(), 2);
        EXPECT_TRUE(NativeIdOf(*child).IsDirect());
    }
    // Removal undoes the whole subtree, not just the array. A string left with number 7 would go
    // on marking an object it no longer belongs to.
    GADict(outer).Remove(GName("M"));
    EXPECT_EQ(NativeIdOf(middle).GetNumber(), 0u);
    EXPECT_EQ(NativeIdOf(text).GetNumber(), 0u);
    EXPECT_TRUE(NativeIdOf(text).IsDirect());
}

TEST_F(GAObjectNativeTest, ParserFormFillsRawAndSetIdReachesDirectChildrenOnly) {
    GADictNativeImp* dict = new GADictNativeImp();
    GAObject hold(dict);
    GAArrayNativeImp* array = new GAArrayNativeImp();
    GANativeIndirectReference* reference = new GANativeIndirectReference(GAObjectId(30, 0));
    // The raw calls store what they are given: they create no reference, mark nothing as changed
    // and hand down no id. That is why SetId and SetDoc have to follow once the container is
    // filled.
    array->AppendRaw(reference);
    array->AppendRaw(GetNullObject());
    dict->PutRaw(GName("A"), array);
    // PutRaw keeps a null entry and counts it, whereas Put with a null value removes the key.
    dict->PutRaw(GName("N"), GetNullObject());
    dict->PutRaw(GName("S"), new GAStringNativeImp(Bytes("s"), true));
    EXPECT_EQ(dict->GetCount(), 3);
    EXPECT_FALSE(Doc()->IsModified());

    dict->SetId(GAObjectId(12, 1));
    dict->SetDoc(Doc());
    EXPECT_TRUE(hold.IsIndirect());
    // The array takes over number and generation from its owner but carries the direct flag as
    // well; the dictionary's own id does not.
    EXPECT_EQ(array->GetId().GetWord(), (12u | GAObjectId::kDirect));
    EXPECT_EQ(array->GetId().GetGeneration(), 1);
    EXPECT_EQ(reference->GetId().GetNumber(), 30u) << "references keep the id of what they name";
    // SetDoc does reach the reference that SetId passed over. It needs the document to look up the
    // object it names.
    EXPECT_EQ(reference->GetDocImp(), Doc());
    // Entries were put in as A, N, S but come out as N, A, S. The dictionary keeps its own order,
    // so expected texts must not assume insertion order. The string was built as hex, hence <73>
    // for the letter s.
    EXPECT_EQ(Written(hold), "\r12 1 obj\r<< /N null /A\r[ 30 0 R null\r] /S <73>\r>>\rendobj");
    EXPECT_FALSE(Doc()->IsModified());
}

// ---------------------------------------------------------------------------
// Containers

TEST_F(GAObjectNativeTest, DictionaryPutOfNullRemovesAndRemoveOfAbsentKeyStillMarks) {
    GAObject loaded = Loaded<GADictNativeImp>(5, 0);
    GADict dict(loaded);
    dict.Put(GName("K"), Number(1));
    EXPECT_TRUE(dict.Has(GName("K")));
    dict.Put(GName("K"), GAObject());
    EXPECT_FALSE(dict.Has(GName("K")));
    EXPECT_EQ(dict.GetCount(), 0);

    GAObject fresh = Loaded<GADictNativeImp>(6, 0);
    // Clears the mark that the edits to the first dictionary may have left, so that the check
    // after Remove is about Remove alone.
    Doc()->SetModified(false);
    EXPECT_FALSE(NativeIdOf(fresh).IsChanged());
    GADict(fresh).Remove(GName("Absent"));
    EXPECT_TRUE(NativeIdOf(fresh).IsChanged());
    EXPECT_TRUE(Doc()->IsModified());

    GAObject value;
    // Reading an absent key gives the null object and does not throw.
    dict.Get(value, GName("Absent"));
    EXPECT_EQ(value.GetType(), kGANull);
}

TEST_F(GAObjectNativeTest, DirectObjectOfAnotherContainerIsRefusedAndBothStayAsTheyWere) {
    GAObject firstOwner = Loaded<GADictNativeImp>(5, 0);
    GAObject secondOwner = Loaded<GAArrayNativeImp>(6, 0);
    GAObject child = Number(9);
    GADict(firstOwner).Put(GName("C"), child);
    GAArray(secondOwner).Append(Number(1));
    EXPECT_EQ(ThrownId([&] { GAArray(secondOwner).Append(child); }), 1000103);
    // The refusal has to come before the old element is dropped; otherwise the 1 expected in the
    // text below would be gone.
    EXPECT_EQ(ThrownId([&] { GAArray(secondOwner).Put(0, child); }), 1000103);
    // Even a new dictionary that belongs to nobody is refused, because what counts is that the
    // child already carries the number of its owner, 5.
    EXPECT_EQ(ThrownId([&] { GADict(secondOwner.GetDoc(), kGADirect).Put(GName("X"), child); }), 1000103);
    EXPECT_EQ(Written(secondOwner), "\r6 0 obj\r[ 1\r]\rendobj");
    EXPECT_EQ(NativeIdOf(child).GetNumber(), 5u);
    GAObject stored;
    GADict(firstOwner).Get(stored, GName("C"));
    EXPECT_TRUE(stored.IsSameObject(child));

    // Storing the value that is already there is no second owner.
    GADict(firstOwner).Put(GName("C"), stored);
    GADict(firstOwner).Get(stored, GName("C"));
    EXPECT_TRUE(stored.IsSameObject(child));
}

TEST_F(GAObjectNativeTest, IndirectElementIsStoredAsReferenceCountedAndLoadedOnDemand) {
    GAObject array = Loaded<GAArrayNativeImp>(2, 0);
    GAObject target = GADict(fDoc, kGAIndirect);
    EXPECT_EQ(target.GetReferenceCount(), 0);
    GAArray(array).Append(target);
    EXPECT_EQ(target.GetReferenceCount(), 1);
    // Goes to the implementation because Get resolves references. Only the raw element list shows
    // that a reference was stored in place of the dictionary.
    GAArrayNativeImp* imp = static_cast<GAArrayNativeImp*>(array.GetObjectImp()->AsArray());
    EXPECT_EQ(imp->Elements()[0]->GetType(), kGAIndirectReference);
    GAObject got;
    GAArray(array).Get(got, 0);
    EXPECT_TRUE(got.IsSameObject(target));
    // Dropping the stored reference lowers the count again. The array is now empty, so the raw
    // appends below land at index 0 and 1.
    GAArray(array).RemoveAt(0);
    EXPECT_EQ(target.GetReferenceCount(), 0);

    // An object of the file that is not loaded yet is loaded by the first read.
    Factory()->loader = [](const GAObjectId& id) -> GAObjectImp* {
        // Object 50 can be loaded; any other number gives nullptr, which is how a reference to
        // nothing is simulated with 51.
        return id.GetNumber() == 50 ? new GANumberNativeImp(GAObjectId(50, 0), 8.5) : nullptr;
    };
    imp->AppendRaw(new GANativeIndirectReference(GAObjectId(50, 0), Doc()));
    imp->AppendRaw(new GANativeIndirectReference(GAObjectId(51, 0), Doc()));
    // The question is passed on to the object named, and asking it does not load that object.
    EXPECT_FALSE(GAObject(imp->Elements()[0]).IsLoaded());
    GANumber number;
    GAArray(array).GetNumber(number, 0);
    EXPECT_EQ(number.GetValue(), 8.5);
    EXPECT_EQ(Factory()->loads, 1);
    GAArray(array).GetNumber(number, 0);
    EXPECT_EQ(Factory()->loads, 1) << "the second read is a table hit";
    // A reference to nothing reads as the null object.
    GAObject missing;
    GAArray(array).Get(missing, 1);
    EXPECT_EQ(missing.GetType(), kGANull);
    // Objects loaded from the file keep no count.
    EXPECT_EQ(number.GetReferenceCount(), -1);
}

TEST_F(GAObjectNativeTest, ChangingADirectStringMarksItsIndirectOwnerAndTheDocument) {
    GAObject owner = Loaded<GADictNativeImp>(11, 0);
    GADictNativeImp* dict = static_cast<GADictNativeImp*>(owner.GetObjectImp()->AsDict());
    GAStringNativeImp* text = new GAStringNativeImp(Bytes("abc"), false);
    dict->PutRaw(GName("S"), text);
    // The id is set again, although the dictionary already has it, because PutRaw did not give it
    // to the string. Without the number and the document the string could not find whom to mark.
    dict->SetId(GAObjectId(11, 0));
    dict->SetDoc(Doc());
    Doc()->SetModified(false);
    EXPECT_FALSE(NativeIdOf(owner).IsChanged());
    GAString(text).SetHex(true);
    EXPECT_TRUE(NativeIdOf(owner).IsChanged());
    EXPECT_TRUE(Doc()->IsModified());

    // An owner that is not loaded is loaded to take the mark.
    Factory()->Unload(GAObjectId(11, 0));
    Factory()->loader = [&](const GAObjectId& id) -> GAObjectImp* {
        return id.GetNumber() == 11 ? new GADictNativeImp(GAObjectId(11, 0)) : nullptr;
    };
    Doc()->SetModified(false);
    text->SetHex(false);
    // The mark went by number, not by pointer: the loader was called once and supplied a new,
    // empty dictionary 11.
    EXPECT_EQ(Factory()->loads, 1);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(GAObjectNativeTest, ArrayEditsPadRemoveAndClear) {
    GAObject loaded = Loaded<GAArrayNativeImp>(3, 0);
    GAArray array(loaded);
    GAObject counted = GADict(fDoc, kGAIndirect);
    // Putting beyond the end fills the gap with nulls: index 3 of an empty array yields four
    // elements.
    array.Put(3, Number(4));
    EXPECT_EQ(Written(array), "\r3 0 obj\r[ null null null 4\r]\rendobj");
    array.Insert(0, counted);
    array.Insert(1, Number(1));
    EXPECT_EQ(counted.GetReferenceCount(), 1);
    EXPECT_EQ(array.GetCount(), 6);
    // With six elements the last index is 5, so 6 and -1 both lie outside and are ignored without
    // an exception.
    array.RemoveAt(6);
    array.RemoveAt(-1);
    EXPECT_EQ(array.GetCount(), 6);
    // Remove compares elements as they read, so a reference matches the
    // object it names.
    array.Remove(counted);
    EXPECT_EQ(counted.GetReferenceCount(), 0);
    EXPECT_EQ(array.GetCount(), 5);
    // The count is per stored reference, not per container, so the same object appended twice
    // counts 2 and Clear must release both.
    array.Append(counted);
    array.Append(counted);
    EXPECT_EQ(counted.GetReferenceCount(), 2);
    GAObject direct;
    // Keeps a handle on the direct 1 across Clear, so that its id can still be examined after the
    // array has let go of it.
    array.Get(direct, 0);
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(counted.GetReferenceCount(), 0);
    EXPECT_EQ(NativeIdOf(direct).GetNumber(), 0u) << "cleared elements belong to nobody";
    GAObject past;
    array.Get(past, 0);
    EXPECT_EQ(past.GetType(), kGANull);
}

TEST_F(GAObjectNativeTest, IteratorsResolveReferencesAndSurviveRemoval) {
    GAObject loaded = Loaded<GAArrayNativeImp>(3, 0);
    GAArray array(loaded);
    GAObject target = Number(5, kGAIndirect);
    array.Append(Number(1));
    array.Append(target);
    array.Append(Number(3));
    {
        GAArrayIterator it(array);
        GAObject element;
        // Before the first Next there is no current element, and the index says so with -1.
        EXPECT_EQ(it.GetIndex(), -1);
        ASSERT_TRUE(it.Next(element));
        ASSERT_TRUE(it.Next(element));
        EXPECT_TRUE(element.IsSameObject(target));
        EXPECT_EQ(it.GetIndex(), 1);
        // Removes the element the iterator stands on. The 3 moves from index 2 to 1, and the next
        // step must return it: advancing the old position would skip it.
        array.RemoveAt(1);
        EXPECT_EQ(it.GetIndex(), -1);
        ASSERT_TRUE(it.Next(element));
        EXPECT_EQ(GANumber(element).GetValue(), 3);
        EXPECT_FALSE(it.Next(element));
    }
    GAObject dictObject = Loaded<GADictNativeImp>(4, 0);
    GADict dict(dictObject);
    dict.Put(GName("Type"), Name("Catalog"));
    dict.Put(GName("Pages"), target);
    GADictIterator it(dict);
    GName key("");
    GAObject value;
    std::vector<std::string> keys;
    while (it.Next(key, value)) {
        keys.push_back(Str(key.GetText()));
        if (keys.back() == "Pages") {
            EXPECT_TRUE(value.IsSameObject(target));
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Pages"}));
    // An iterator that has run out keeps answering false and does not start again.
    EXPECT_FALSE(it.Next(key, value));
}

TEST_F(GAObjectNativeTest, SetCompressedRecordsOverridesOfIndirectObjectsOnly) {
    GAObject loaded = Loaded<GADictNativeImp>(8, 0);
    EXPECT_FALSE(loaded.IsCompressed());
    // Without an override the answer comes from the factory's record of the file, so adding the
    // number there changes it without touching the object.
    Factory()->inObjectStream.insert(8);
    EXPECT_TRUE(loaded.IsCompressed());
    EXPECT_FALSE(loaded.IsFromXRefStream());
    // The override wins over what the file says, and because the answer changes, the object is
    // marked as changed.
    loaded.SetCompressed(false);
    EXPECT_FALSE(loaded.IsCompressed());
    EXPECT_TRUE(NativeIdOf(loaded).IsChanged());

    GAObject other = Loaded<GADictNativeImp>(9, 0);
    Factory()->inObjectStream.insert(9);
    Factory()->fromXRefStream.insert(9);
    // Object 9 already reads as compressed, so the same value again must not mark it; that would
    // cause a needless rewrite.
    other.SetCompressed(true);
    EXPECT_FALSE(NativeIdOf(other).IsChanged()) << "nothing to change";

    GAObject direct = Number(1);
    // Ignored without an exception, and the direct object goes on answering false.
    direct.SetCompressed(true);
    EXPECT_FALSE(direct.IsCompressed());
}

TEST_F(GAObjectNativeTest, CanUnloadAsksDirectChildren) {
    GAObject loaded = Loaded<GADictNativeImp>(8, 0);
    GADict dict(loaded);
    dict.Put(GName("A"), GAArray(fDoc, kGADirect));
    // The handles loaded and dict both hold the dictionary itself, yet the answer is true. Only
    // handles on its direct children stand in the way.
    EXPECT_TRUE(NativeOf(loaded)->CanUnload());
    GAObject child;
    dict.Get(child, GName("A"));
    EXPECT_FALSE(NativeOf(loaded)->CanUnload()) << "a handle still holds a direct child";
    // Assigning a null handle lets go of the array, and with that the dictionary may be unloaded
    // again.
    child = GAObject();
    EXPECT_TRUE(NativeOf(loaded)->CanUnload());
}

TEST_F(GAObjectNativeTest, InMemoryValueIsNoElementOfAFileBackedContainer) {
    GAObject loaded = Loaded<GADictNativeImp>(8, 0);
    const GAObject inMemory(fDoc.GetObjectFactory()->CreateInlineNumber(1));
    EXPECT_EQ(ThrownId([&] { GADict(loaded).Put(GName("A"), inMemory); }), GAExWrongObjectType::kID);
    // The key must not be left behind with nothing in it after the refusal.
    EXPECT_EQ(GADict(loaded).GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Scalars

TEST_F(GAObjectNativeTest, NumbersTruncateWithinRangeAndAreIntegersWithinTolerance) {
    struct Case {
        double value;
        int32_t asLong;
        int64_t asInt64;
        bool integer;
    };
    // Truncation goes toward zero, so -2.5 gives -2. Values out of range stop at the limit: 2 to
    // the power of 32 becomes 2147483647 as a long but is exact in 64 bits. 1e300 has no fraction,
    // yet it does not count as an integer.
    const Case cases[] = {
        {2.5, 2, 2, false},
        {-2.5, -2, -2, false},
        {2.000001, 2, 2, true},
        {4294967296.0, 2147483647, 4294967296LL, true},
        {-1e300, INT32_MIN, INT64_MIN, false},
        {1e300, INT32_MAX, INT64_MAX, false},
    };
    for (const Case& c : cases) {
        GANumber number(Number(c.value));
        EXPECT_EQ(number.GetLong(), c.asLong) << c.value;
        EXPECT_EQ(number.GetInt64(), c.asInt64) << c.value;
        EXPECT_EQ(number.IsInteger(), c.integer) << c.value;
    }
    // NaN fits no range check, so its conversion to 0 is tested apart from the table.
    GANumber nan(Number(std::nan("")));
    EXPECT_EQ(nan.GetLong(), 0);
    EXPECT_FALSE(nan.IsInteger());
    {
        // Sets the tolerance to zero for this block. IsInteger and the writer both follow it, so
        // 2.000001 is no longer an integer and is written with all its digits.
        GEngineToleranceScope strict(GEngineTolerance{0.0, false});
        EXPECT_FALSE(GANumber(Number(2.000001)).IsInteger());
        EXPECT_EQ(Written(Number(2.000001)), " 2.000001");
    }
}

TEST_F(GAObjectNativeTest, StringsDecodeTextAndKeepFlags) {
    GAString plain(String("Caf\xE9"));
    GString text;
    plain.GetText(text);
    // Without the unicode flag each byte is one character: E9 is é, which takes the two bytes C3
    // A9 in UTF-8.
    EXPECT_EQ(Utf8(text), "Caf\xC3\xA9");

    // The pairs have the low byte first: AC 20 is U+20AC, the euro sign, and 41 00 is A. The
    // literal is split so that the letter is not read as part of the hex escape.
    GAStringNativeImp* unicode = new GAStringNativeImp(GAObjectId(), Bytes(std::string("\xAC\x20" "A\0", 4)));
    GAString handle(unicode);
    unicode->SetUnicode(true);
    handle.GetText(text);
    EXPECT_EQ(Utf8(text), "\xE2\x82\xAC" "A");
    GBuffer bytes;
    handle.GetBytes(bytes);
    EXPECT_EQ(bytes.Length(), 4) << "the bytes stay as they were given";

    GAObject parsed(new GAStringNativeImp(Bytes("x"), true));
    EXPECT_TRUE(GAString(parsed).IsHex());
    EXPECT_FALSE(GAString(String("x")).IsHex());
}

TEST_F(GAObjectNativeTest, ReferencesHashAsWhatTheyNameAndAreNeverEquivalent) {
    GAObject target = Loaded<GANameNativeImp>(60, 0, Bytes("Name"));
    GAObject reference(new GANativeIndirectReference(GAObjectId(60, 0), Doc()));
    // Hands each object back to its own Hash, so the test sees what the objects compute and adds
    // nothing of its own.
    struct Hashing : GAHashingStrategy {
        Hashing() : GAHashingStrategy(10) {}
        int32_t Hash(const GAObject& object) override { return object.GetObjectImp()->Hash(*this); }
    } hashing;
    EXPECT_EQ(reference.GetObjectImp()->Hash(hashing), target.GetObjectImp()->Hash(hashing));
    EXPECT_EQ(target.GetObjectImp()->Hash(hashing), static_cast<int32_t>(Bytes("Name").Hash()));
    GACopyTable visited(7);
    // A bare reference yields no copy and no clone. Containers resolve a reference first and work
    // on the object it names, as the copy test below shows with Ref.
    EXPECT_EQ(reference.GetObjectImp()->CopyTo(kGADirect, fDoc, visited), nullptr);
    TableCloneStrategy strategy(kGACloneChild);
    EXPECT_EQ(reference.GetObjectImp()->Clone(strategy, fOther), nullptr);
}

// ---------------------------------------------------------------------------
// Copies and clones

TEST_F(GAObjectNativeTest, CopyToMakesInMemoryObjectsAndRefusesAnObjectMetTwice) {
    GAObject loaded = Loaded<GADictNativeImp>(8, 0);
    GADict dict(loaded);
    GAArray inner(fDoc, kGADirect);
    inner.Append(Number(1.5));
    inner.Append(GAObject());
    GAStringNativeImp* unicode = new GAStringNativeImp(GAObjectId(), Bytes(std::string("A\0", 2)));
    GAObject unicodeHandle(unicode);
    unicode->SetDoc(Doc());
    unicode->SetUnicode(true);
    inner.Append(unicodeHandle);
    dict.Put(GName("Inner"), inner);
    dict.Put(GName("Ref"), Name("Shared", kGAIndirect));

    GACopyTable visited(7);
    GAObject copy(nullptr);
    // CopyTo returns a bare pointer, and the handle, started empty with nullptr, takes it over
    // here.
    copy.Attach(loaded.GetObjectImp()->CopyTo(kGADirect, fDoc, visited));
    EXPECT_TRUE(copy.IsInline());
    GAArray copiedInner;
    GADict(copy).GetArray(copiedInner, GName("Inner"));
    EXPECT_TRUE(copiedInner.IsInline());
    GANumber number;
    copiedInner.GetNumber(number, 0);
    EXPECT_EQ(number.GetValue(), 1.5);
    GAString copiedText;
    copiedInner.GetString(copiedText, 2);
    GBuffer bytes;
    copiedText.GetBytes(bytes);
    // The stored bytes 41 00 had the low byte first. The copy holds FE FF 00 41, so it can be read
    // correctly without the flag.
    EXPECT_EQ(Str(bytes), std::string("\xFE\xFF\0A", 4)) << "the flag's meaning travels in the bytes";
    GAName name;
    GADict(copy).GetName(name, GName("Ref"));
    // The indirect name has become a plain value inside the copy; no reference to the original
    // document object is left.
    EXPECT_TRUE(name.IsInline());

    // The same indirect object reached twice.
    GAObject shared = Name("Twice", kGAIndirect);
    GAArray twice(fDoc, kGADirect);
    twice.Append(shared);
    twice.Append(shared);
    // Each copy run needs its own table. Here the first element enters the shared name and the
    // second finds it there, which ends the copy with an exception instead of duplicating the
    // object.
    GACopyTable again(7);
    EXPECT_EQ(ThrownId([&] { GAObject(twice.GetObjectImp()->CopyTo(kGADirect, fDoc, again)); }),
              GAExWrongObjectType::kID);
}

TEST_F(GAObjectNativeTest, ClonesFollowTheStrategyAndStopAtCycles) {
    GAUndoSuspender quiet(fDoc);
    GAObject root = Loaded<GADictNativeImp>(1, 0);
    GAObject child = Loaded<GAArrayNativeImp>(2, 0);
    GADict(root).Put(GName("Kid"), child);
    GAArray(child).Append(root);  // a cycle back to the root
    GAArray(child).Append(Number(7));
    GAString hex(String("h"));
    hex.SetHex(true);
    GAArray(child).Append(hex);

    TableCloneStrategy strategy(kGACloneChild);
    GAObject clone(root);
    // Clone makes the handle refer to the new object, which is why the test starts from a second
    // handle and keeps root for comparison.
    clone.Clone(strategy, fOther);
    ASSERT_FALSE(clone.IsSameObject(root));
    EXPECT_TRUE(clone.GetDoc().GetDocImp() == fOther.GetDocImp());
    EXPECT_TRUE(clone.IsIndirect());
    GAArray clonedChild;
    GADict(clone).GetArray(clonedChild, GName("Kid"));
    GAObject back;
    clonedChild.Get(back, 0);
    // This works only if the root's clone is recorded before its children are cloned. Recorded
    // afterwards, the reference back would start another clone of the root without end.
    EXPECT_TRUE(back.IsSameObject(clone)) << "the cycle ends at the recorded clone";
    GAString clonedHex;
    clonedChild.GetString(clonedHex, 2);
    EXPECT_TRUE(clonedHex.IsHex());
    // Asking again gives the recorded clone.
    GAObject again(root);
    again.Clone(strategy, fOther);
    EXPECT_TRUE(again.IsSameObject(clone));

    // Skipped elements followed by kept ones leave nulls; shared indirect
    // children stay themselves.
    GAArray array(fDoc, kGADirect);
    array.Append(Number(1));
    array.Append(Number(2));
    TableCloneStrategy skip(kGASkipChild);
    GAObject skipped(array);
    skipped.Clone(skip, fOther);
    // With both elements skipped nothing is kept after them, so no nulls are needed and the clone
    // is empty.
    EXPECT_EQ(GAArray(skipped).GetCount(), 0);
    TableCloneStrategy share(kGAShareChild);
    GAArray withShared(fDoc, kGADirect);
    GAObject indirect = Number(3, kGAIndirect);
    withShared.Append(indirect);
    withShared.Append(Number(4));
    GAObject shared(withShared);
    // Cloned into the same document, because the shared indirect number belongs to fDoc.
    shared.Clone(share, fDoc);
    GAObject first;
    GAArray(shared).Get(first, 0);
    EXPECT_TRUE(first.IsSameObject(indirect));
    GAObject second;
    GAArray(shared).Get(second, 1);
    // The share decision applies to the direct 4 too, but a direct object cannot sit in two
    // containers, so only its value is checked here.
    EXPECT_FALSE(second.IsSameObject(indirect));
    EXPECT_EQ(GANumber(second).GetValue(), 4);

    TableCloneStrategy replace(kGAReplaceChild);
    replace.replacement = Number(99);
    GAObject replaced(array);
    replaced.Clone(replace, fOther);
    // Both elements of the original array are replaced by the same 99. That there are still two
    // shows that the skipping clone above left its source as it was.
    EXPECT_EQ(Written(replaced), "\r[ 99 99\r]");
}
