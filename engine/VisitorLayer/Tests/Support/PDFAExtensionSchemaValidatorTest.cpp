// The PDF/A extension schemas of a packet: problems counted while they are
// read, completeness for PDF/A-1 and PDF/A-2, known value types, property
// paths described down to structure fields, real files whose descriptions
// are sound, and a missing schema copied in from the installation's file of
// descriptions.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GOVSupportLayer.h"
#include "GOXMPMetadata.h"
#include "GOXMPSchemaTables.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "PDFAExtensionSchemaValidator.h"
#include "PDFAPredefinedSchemas.h"

namespace {

// Wraps the body in one rdf:Description that declares the prefixes the tests rely on. The body is
// pasted in as raw XML, so a new prefix in a test body has to be declared here first. The URIs
// bound to priv and privT must stay the same as those PDFATestPrivateSchema writes, since a
// property is matched to its schema by namespace.
std::string PDFATestPacket(const std::string& body) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
           "xmlns:stEvt=\"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#\" "
           "xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
           "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
           "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\" "
           "xmlns:pdfaType=\"http://www.aiim.org/pdfa/ns/type#\" "
           "xmlns:pdfaField=\"http://www.aiim.org/pdfa/ns/field#\" "
           "xmlns:priv=\"http://example.com/private/\" xmlns:privT=\"http://example.com/private/type#\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// One schema item of the container bag.
std::string PDFATestSchema(const std::string& inner) {
    return "<rdf:li rdf:parseType=\"Resource\">" + inner + "</rdf:li>";
}

// Several items may be passed as one concatenated string. Their order gives their index in paths,
// so the second becomes pdfaExtension:schemas[2].
std::string PDFATestSchemas(const std::string& items) {
    return "<pdfaExtension:schemas><rdf:Bag>" + items + "</rdf:Bag></pdfaExtension:schemas>";
}

// Writes all four entries of a property, so that a case can spoil one value and leave the rest
// sound. The arguments are not escaped and must already be valid XML text.
std::string PDFATestProperty(const std::string& name, const std::string& type, const std::string& category) {
    return "<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>" + name + "</pdfaProperty:name>" +
           "<pdfaProperty:valueType>" + type + "</pdfaProperty:valueType><pdfaProperty:category>" + category +
           "</pdfaProperty:category><pdfaProperty:description>d</pdfaProperty:description></rdf:li>";
}

// The private schema, with a structure type of two fields.
std::string PDFATestPrivateSchema(bool withName, const std::string& category) {
    // Without a name only the pdfaSchema:schema entry is dropped, which is what the completeness
    // test needs. Box refers to Pair, and Pair is declared further down in the same schema, so the
    // type can only be resolved together with this schema. Pair has the field a, which makes
    // privT:a a described path and privT:b an undescribed one.
    return PDFATestSchema(
        std::string(withName ? "<pdfaSchema:schema>Private</pdfaSchema:schema>" : "") +
        "<pdfaSchema:namespaceURI>http://example.com/private/</pdfaSchema:namespaceURI>"
        "<pdfaSchema:prefix>priv</pdfaSchema:prefix>"
        "<pdfaSchema:property><rdf:Seq>" +
        PDFATestProperty("Thing", "Text", category) + PDFATestProperty("Box", "seq Pair", "internal") +
        "</rdf:Seq></pdfaSchema:property>"
        "<pdfaSchema:valueType><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><pdfaType:type>Pair</pdfaType:type>"
        "<pdfaType:namespaceURI>http://example.com/private/type#</pdfaType:namespaceURI>"
        "<pdfaType:prefix>privT</pdfaType:prefix><pdfaType:description>d</pdfaType:description>"
        "<pdfaType:field><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><pdfaField:name>a</pdfaField:name>"
        "<pdfaField:valueType>Integer</pdfaField:valueType><pdfaField:description>d</pdfaField:description>"
        "</rdf:li></rdf:Seq></pdfaType:field></rdf:li></rdf:Seq></pdfaSchema:valueType>");
}

// The length is passed along, so the buffer covers exactly the text and does not depend on finding
// a terminator.
GBuffer PDFATestBytes(const std::string& text) { return GBuffer(text.data(), static_cast<int32_t>(text.size())); }

// Keeps the visitor layer running around each test body. It starts after the lexer fixture and
// stops before it, so the layer never outlives what the base class set up.
class PDFAExtensionSchemaValidatorTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        // A failure here keeps the test body from running, but GoogleTest still calls TearDown, so
        // GOVLayerStop also runs after a start that failed.
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        GOVLayerStop();
        LexerTest::TearDown();
    }
};

TEST_F(PDFAExtensionSchemaValidatorTest, ProblemsAreCountedWhileTheDescriptionsAreRead) {
    // The problems field is the count the constructor alone must report, before ValidateSchemas is
    // called.
    struct Case {
        const char* what;
        std::string schemas;
        int32_t problems;
    };
    // Leaves out the prefix on purpose: each identification case adds its own, because the prefix
    // is one of the things being checked.
    const std::string pdfaid =
        "<pdfaSchema:namespaceURI>http://www.aiim.org/pdfa/ns/id/</pdfaSchema:namespaceURI>"
        "<pdfaSchema:schema>PDF/A ID Schema</pdfaSchema:schema>";
    // The case with the unknown schema item has no namespace, prefix or name and still expects 1,
    // not 4. Entries that are absent are therefore not counted while reading; they matter only to
    // the completeness check.
    const std::vector<Case> cases = {
        {"sound", PDFATestPrivateSchema(true, "external"), 0},
        {"category with a capital", PDFATestPrivateSchema(true, "External"), 1},
        {"unknown schema item", PDFATestSchema("<pdfaSchema:colour>red</pdfaSchema:colour>"), 1},
        {"unknown property item",
         PDFATestSchema("<pdfaSchema:property><rdf:Seq><rdf:li rdf:parseType=\"Resource\">"
                        "<pdfaProperty:colour>red</pdfaProperty:colour></rdf:li></rdf:Seq></pdfaSchema:property>"),
         1},
        {"identification under its own prefix",
         PDFATestSchema(pdfaid + "<pdfaSchema:prefix>pdfaid</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>" +
                        PDFATestProperty("part", "Integer", "internal") + "</rdf:Seq></pdfaSchema:property>"),
         0},
        {"identification under another prefix",
         PDFATestSchema(pdfaid + "<pdfaSchema:prefix>pdfa</pdfaSchema:prefix>"), 1},
        {"identification property of another type",
         PDFATestSchema(pdfaid + "<pdfaSchema:prefix>pdfaid</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>" +
                        PDFATestProperty("part", "Text", "internal") + "</rdf:Seq></pdfaSchema:property>"),
         1},
    };
    for (const Case& c : cases) {
        // The validator reports through this reference, so each case needs its own counter
        // starting at 0.
        int32_t problems = 0;
        PDFAExtensionSchemaValidator validator(PDFATestBytes(PDFATestPacket(PDFATestSchemas(c.schemas))), problems);
        EXPECT_EQ(problems, c.problems) << c.what;
        // A schema with a problem is still kept: the size is 1 for the faulty cases as well as for
        // the sound ones.
        EXPECT_EQ(validator.GetSchemas().size(), 1u) << c.what;
    }
    // A property of the container outside the bag is one problem too.
    int32_t problems = 0;
    PDFAExtensionSchemaValidator stray(
        PDFATestBytes(PDFATestPacket("<pdfaExtension:other>x</pdfaExtension:other>")), problems);
    EXPECT_EQ(problems, 1);
}

TEST_F(PDFAExtensionSchemaValidatorTest, CompletenessAndKnownValueTypes) {
    int32_t problems = 0;
    PDFAExtensionSchemaValidator validator(
        PDFATestBytes(PDFATestPacket(PDFATestSchemas(PDFATestPrivateSchema(false, "external")))), problems);
    ASSERT_EQ(validator.GetSchemas().size(), 1u);
    // The type checks below need this very description, because Pair is known only through the
    // schema that declares it.
    const PDFASchemaDescription& schema = validator.GetSchemas().begin()->second;
    // Without its name the schema is complete for PDF/A-1 but not for PDF/A-2.
    EXPECT_TRUE(validator.IsValidSchemaDescription(schema, 6));
    EXPECT_FALSE(validator.IsValidSchemaDescription(schema, 7));
    // ValidateSchemas adds to the counter and does not reset it. The total stays 0 after level 6
    // and becomes 1 after level 7, so the one incomplete schema comes from the second call.
    int32_t incomplete = 0;
    validator.ValidateSchemas(incomplete, 6);
    EXPECT_EQ(incomplete, 0);
    validator.ValidateSchemas(incomplete, 7);
    EXPECT_EQ(incomplete, 1);
    struct Case {
        const char* type;
        bool known;
    };
    // An array word (seq, bag or alt) must be followed by exactly one space or tab and then by a
    // type, which may itself start with an array word. For "seq  Text" the remainder after one
    // space is " Text", which is no type, while "seq seq Pair" peels down to Pair. A bare "seq"
    // names no item type and fails.
    for (const Case& c : std::vector<Case>{{"Text", true},
                                           {"seq Text", true},
                                           {"bag\tInteger", true},
                                           {"alt Lang Alt", true},
                                           {"seqText", false},
                                           {"seq  Text", false},
                                           {"list Text", false},
                                           {"seq Unknown", false},
                                           {"closed Choice", true},
                                           {"ResourceEvent", true},
                                           {"Pair", true},
                                           {"seq seq Pair", true},
                                           {"seq", false}})
        EXPECT_EQ(validator.IsKnownValueType(GBuffer(c.type), schema), c.known) << c.type;
    // A long type name taken from a document is resolved without recursion.
    std::string deep;
    // Gives 20000 array words, 80004 bytes with the final Text. A resolver that called itself once
    // per word would go 20000 calls deep and could exhaust the stack.
    for (int i = 0; i < 20000; ++i) deep += "seq ";
    EXPECT_TRUE(validator.IsKnownValueType(PDFATestBytes(deep + "Text"), schema));
    // A property of an unknown type makes the schema incomplete.
    problems = 0;
    PDFAExtensionSchemaValidator unknown(
        PDFATestBytes(PDFATestPacket(PDFATestSchemas(PDFATestSchema(
            "<pdfaSchema:prefix>priv</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>" +
            PDFATestProperty("Thing", "Colour", "external") + "</rdf:Seq></pdfaSchema:property>")))),
        problems);
    // Still holds 1 from the level 7 run above, so it has to be cleared before the other validator
    // adds to it.
    incomplete = 0;
    unknown.ValidateSchemas(incomplete, 6);
    EXPECT_EQ(incomplete, 1);
}

TEST_F(PDFAExtensionSchemaValidatorTest, PathsAreDescribedDownToTheFieldsOfStructures) {
    // The same metadata object feeds the validator and is handed to IsPropertyDescribed, where it
    // accompanies paths written with prefixes. The packet holds no dc, xmpMM or priv values, so
    // the cases ask whether a path is described, not whether it is present.
    const GOXMPMetadata xmp(PDFATestBytes(PDFATestPacket(PDFATestSchemas(PDFATestPrivateSchema(true, "external")))));
    int32_t problems = 0;
    PDFAExtensionSchemaValidator validator(xmp, problems);
    ASSERT_EQ(problems, 0);
    struct Case {
        const char* path;
        bool described;
    };
    // For priv:Box[1]/privT:a the first step finds Box with type "seq Pair", the index goes down
    // to one Pair, and a is then looked up among its fields. The namespace of a field counts as
    // well as its name: stEvt:action is described inside History, dc:action is not. The last two
    // cases have no prefix at all and a prefix the packet does not declare.
    for (const Case& c : std::vector<Case>{
             {"dc:title", true},
             {"dc:title[1]/?xml:lang", true},
             {"dc:title[1]/dc:format", false},
             {"dc:colour", false},
             {"xmpMM:History[1]/stEvt:action", true},
             {"xmpMM:History[2]/stEvt:when", true},
             {"xmpMM:History[1]/stEvt:color", false},
             {"xmpMM:History[1]/dc:action", false},
             {"priv:Thing", true},
             {"priv:Box[1]/privT:a", true},
             {"priv:Box[1]/privT:b", false},
             {"priv:Other", false},
             {"pdfaExtension:schemas[1]/pdfaSchema:property[2]/pdfaProperty:valueType", true},
             {"pdfaExtension:schemas[1]/pdfaSchema:valueType[1]/pdfaType:field[1]/pdfaField:name", true},
             {"nocolon", false},
             {"unknownprefix:x", false}})
        EXPECT_EQ(validator.IsPropertyDescribed(GBuffer(c.path), xmp), c.described) << c.path;

    GBuffer prefix, name, rest;
    // The path is cut at the first slash only. Both indices after b are dropped, and the remainder
    // "c:d/e:f" can be split again for the next step.
    ASSERT_TRUE(PDFAExtensionSchemaValidator::SplitPropertyPath(GBuffer("a:b[1][2]/c:d/e:f"), prefix, name, rest));
    EXPECT_EQ(prefix, GBuffer("a"));
    EXPECT_EQ(name, GBuffer("b"));
    EXPECT_EQ(rest, GBuffer("c:d/e:f"));
    ASSERT_TRUE(PDFAExtensionSchemaValidator::SplitPropertyPath(GBuffer("a:b"), prefix, name, rest));
    // The buffer still held "c:d/e:f" from the split before, so this also shows that a path of one
    // step clears it.
    EXPECT_TRUE(rest.IsEmpty());
    // An index with no name before it is refused, as is a path without a colon.
    EXPECT_FALSE(PDFAExtensionSchemaValidator::SplitPropertyPath(GBuffer("a:[1]"), prefix, name, rest));
    EXPECT_FALSE(PDFAExtensionSchemaValidator::SplitPropertyPath(GBuffer("ab"), prefix, name, rest));
}

TEST_F(PDFAExtensionSchemaValidatorTest, CorpusDescriptionsValidate) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    for (const char* name : {"blendmode.pdf", "issue2956.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = dir + "/" + name;
        GADoc doc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        GOXMPMetadata xmp;
        ASSERT_TRUE(xmp.Load(doc));
        int32_t problems = 0;
        PDFAExtensionSchemaValidator validator(xmp, problems);
        EXPECT_EQ(problems, 0);
        EXPECT_EQ(validator.GetSchemas().size(), 3u);
        // Both levels add to the counter that the constructor used, so the single check for 0
        // after them covers the two runs.
        validator.ValidateSchemas(problems, 6);
        validator.ValidateSchemas(problems, 7);
        EXPECT_EQ(problems, 0);
        // Every leaf of the packet is described.
        std::unique_ptr<GOXMPPropertyIterator> it(xmp.BeginProperties(false));
        int32_t leaves = 0;
        // The count goes up in the loop header, so items skipped for an empty path are counted
        // too.
        for (; !it->AtEnd(); it->Next(), ++leaves) {
            const GBuffer& path = it->GetItem()->path;
            if (path.IsEmpty()) continue;
            EXPECT_TRUE(validator.IsPropertyDescribed(path, xmp)) << std::string(path.CString());
        }
        // Keeps the test from passing on a packet whose iteration yields next to nothing.
        EXPECT_GT(leaves, 10);
    }
}

// Folder 50 is a private folder holding a description file while the
// support layer builds its tables.
class PDFAExtensionSchemaRepairTest : public golexertest::LexerTest {
protected:
    // The order matters: the folder is redirected and the file written before GOVLayerStart,
    // because the tables are built while the layer starts. The old folder is remembered first, so
    // TearDown can restore it even when an assertion below fails.
    void SetUp() override {
        LexerTest::SetUp();
        fOldFolder = GPathName(kSpecialFolderXML);
        SetSpecialFolder(kSpecialFolderXML, GPathName(fScratch.Path().c_str()));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the layer reads it. The private schema comes second in the file, so a
        // lookup that simply took the first description would fail the test.
        std::ofstream(fScratch.File(PDFAPredefinedSchemas::kDescriptionFileName))
            << PDFATestPacket(PDFATestSchemas(PDFATestSchema(
                                  "<pdfaSchema:namespaceURI>http://example.com/other/</pdfaSchema:namespaceURI>"
                                  "<pdfaSchema:prefix>other</pdfaSchema:prefix>") +
                              PDFATestPrivateSchema(true, "external")));
        ASSERT_EQ(PDFAPredefinedSchemas::GetInstance(), nullptr) << "the tables were built before the folder was set";
        ASSERT_TRUE(GOVLayerStart());
    }
    // The layer stops while the private folder is still set; only then does the global folder
    // setting go back, so later tests do not see the scratch directory.
    void TearDown() override {
        GOVLayerStop();
        SetSpecialFolder(kSpecialFolderXML, fOldFolder);
        LexerTest::TearDown();
    }

    // A member, not a local of SetUp, so the directory lasts until after TearDown has restored the
    // folder setting.
    ovtest::ScratchDir fScratch;
    GPathName fOldFolder;
};

TEST_F(PDFAExtensionSchemaRepairTest, AMissingSchemaIsCopiedFromTheDescriptionFile) {
    ASSERT_NE(PDFAPredefinedSchemas::GetInstance(), nullptr);
    ASSERT_NE(PDFAPredefinedSchemas::GetInstance()->GetDescriptions(), nullptr);
    // The document describes one schema of its own and uses the private one.
    GOXMPMetadata xmp(PDFATestBytes(PDFATestPacket(
        PDFATestSchemas(PDFATestSchema("<pdfaSchema:namespaceURI>http://example.com/mine/</pdfaSchema:namespaceURI>"
                                       "<pdfaSchema:prefix>mine</pdfaSchema:prefix>")) +
        "<priv:Thing>x</priv:Thing>")));
    ASSERT_TRUE(xmp.IsParsed());
    int32_t problems = 0;
    PDFAExtensionSchemaValidator validator(xmp, problems);
    EXPECT_EQ(problems, 0);
    EXPECT_FALSE(validator.IsPropertyDescribed(GBuffer("priv:Thing"), xmp));
    // A namespace the file does not describe copies nothing.
    EXPECT_FALSE(validator.AddSchemaFromDescriptions(GBuffer("http://example.com/nowhere/"), xmp));
    // The description file covers only the namespaces of other and priv, so there is nothing to
    // copy for a dc property.
    EXPECT_FALSE(validator.RepairProperty(GBuffer("dc:colour"), xmp));
    // The repair copies the schema as item 2 of the bag and finds the
    // property, down to the fields of the schema's own structure.
    EXPECT_TRUE(validator.RepairProperty(GBuffer("priv:Thing"), xmp));
    EXPECT_TRUE(validator.IsPropertyDescribed(GBuffer("priv:Thing"), xmp));
    EXPECT_TRUE(validator.IsPropertyDescribed(GBuffer("priv:Box[1]/privT:a"), xmp));
    // The document's own schema plus the copied one. The file's schema for the prefix other is not
    // brought along.
    EXPECT_EQ(validator.GetSchemas().size(), 2u);
    const GBuffer container(GOXMPNamespaces::kPDFAExtension);
    GBuffer value;
    // Reads the metadata itself, which shows that the repair changed the packet and not just the
    // validator's own list.
    EXPECT_EQ(xmp.GetValue(container, GBuffer("pdfaExtension:schemas[2]/pdfaSchema:namespaceURI"), value),
              GOXMPMetadata::kFound);
    EXPECT_EQ(value, GBuffer("http://example.com/private/"));
    EXPECT_EQ(xmp.GetValue(container,
                           GBuffer("pdfaExtension:schemas[2]/pdfaSchema:valueType[1]/pdfaType:field[1]/pdfaField:name"),
                           value),
              GOXMPMetadata::kFound);
    EXPECT_EQ(value, GBuffer("a"));
    // The copied description is sound, and reads again from the saved packet.
    GBuffer packet;
    xmp.Serialize(packet);
    int32_t again = 0;
    PDFAExtensionSchemaValidator reread(packet, again);
    // Adds to the count from reading, so the 1 expected below is the total of both steps.
    reread.ValidateSchemas(again, 7);
    EXPECT_EQ(again, 1);  // the document's own schema has no name
    EXPECT_TRUE(reread.IsPropertyDescribed(GBuffer("priv:Thing"), xmp));

    // A packet without any container gets the bag made.
    GOXMPMetadata bare(PDFATestBytes(PDFATestPacket("<priv:Thing>x</priv:Thing>")));
    int32_t none = 0;
    PDFAExtensionSchemaValidator fresh(bare, none);
    // With no earlier item in the packet the copy becomes item 1, where the document above, which
    // had a schema of its own, received it as item 2.
    EXPECT_TRUE(fresh.RepairProperty(GBuffer("priv:Thing"), bare));
    EXPECT_EQ(bare.GetValue(container, GBuffer("pdfaExtension:schemas[1]/pdfaSchema:prefix"), value),
              GOXMPMetadata::kFound);
    EXPECT_EQ(value, GBuffer("priv"));
}

}  // namespace
