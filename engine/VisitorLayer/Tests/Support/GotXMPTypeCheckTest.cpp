// The value-type checks of XMP properties: the texts each simple type
// accepts, XMP dates read in their own form, the form of each value, the
// array forms and their items, structures and their fields, the registry's compound names, and
// every predefined property of the corpus packets checked without a crash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GOXMPMetadata.h"
#include "GOXMPSchemaTables.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GotXMPTypeCheck.h"
#include "GotXMPTypeRegistry.h"
#include "OvTestSupport.h"

namespace {

// Checks how XMP property values are judged against the types registered for them. Simple types
// are asked directly about a text. The other tests put property elements into a packet, parse it
// into a GOXMPMetadata and have a registry find the type by namespace and name and run its check.
// The results are 0 for a value that does not conform, 1 for one that does, 2 for a property the
// packet lacks and 3 for a property without a registered type. The wrapper here declares the
// prefixes the bodies use, so a body with a new prefix needs its declaration added to it.
std::string GotXMPTestPacket(const std::string& body) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:xmpTPg=\"http://ns.adobe.com/xap/1.0/t/pg/\" "
           "xmlns:stDim=\"http://ns.adobe.com/xap/1.0/sType/Dimensions#\" "
           "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
           "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:xmpRights=\"http://ns.adobe.com/xap/1.0/rights/\" "
           "xmlns:xapGImg=\"http://ns.adobe.com/xap/1.0/g/img/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
           "xmlns:priv=\"http://example.com/private/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// Naming the encoding makes the bytes of a literal count as UTF-8: "\xC3\xA9" becomes one
// character, not two.
GString GotXMPTestText(const char* utf8) { return GString(std::string(utf8), GUTF8Encoding::Instance()); }

class GotXMPTypeCheckTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        // The layer was started last, on top of the base fixture, so it is stopped before the base
        // tears down.
        GOVLayerStop();
        LexerTest::TearDown();
    }
};

TEST_F(GotXMPTypeCheckTest, SimpleTypesAcceptTheirTexts) {
    const GotXMPTypeCheck_Text text;
    const GotXMPTypeCheck_Boolean boolean;
    const GotXMPTypeCheck_Integer integer;
    const GotXMPTypeCheck_Real real;
    const GotXMPTypeCheck_Date date;
    // Rows hold pointers to the checks declared above, so those locals must outlive the table.
    struct Case {
        const GotXMPTypeCheck_Simple* type;
        const char* value;
        bool accepted;
    };
    // Booleans match by exact spelling and case. An integer is an optional sign and then digits,
    // possibly none, so "" and "-" pass. A real needs exactly one ".", with digits optional on
    // both sides: "1" fails, "1." and "." pass, "1.2.3" fails. An XMP date needs a four-digit year
    // and two-digit fields; an hour without minutes is refused, in the time ("T10") and in the
    // zone ("+01") alike.
    const std::vector<Case> cases = {
        {&text, "", true},
        {&text, "anything \xC3\xA9", true},
        {&boolean, "True", true},
        {&boolean, "False", true},
        {&boolean, "true", false},
        {&boolean, "TRUE", false},
        {&boolean, " True", false},
        {&integer, "", true},
        {&integer, "-", true},
        {&integer, "+12", true},
        {&integer, "-7", true},
        {&integer, "1.0", false},
        {&integer, " 1", false},
        {&integer, "1e3", false},
        {&real, "1", false},
        {&real, "1.", true},
        {&real, ".5", true},
        {&real, "-0.25", true},
        {&real, ".", true},
        {&real, "-.5", true},
        {&real, "1.2.3", false},
        {&real, "1e3", false},
        {&real, "", false},
        {&real, "-", false},
        // PDF dates go through the PDF date reader.
        {&date, "D:20130214100000+01'00'", true},
        {&date, "D-2013", false},
        // XMP dates in their own form, with every field in range.
        {&date, "2013", true},
        {&date, "13", false},
        {&date, "2013-02-14", true},
        {&date, "2013-02-14T10:00:00+01:00", true},
        {&date, "2013-02-14T10:00Z", true},
        {&date, "2013-02-14T10:00:00.123-05:30", true},
        {&date, "1915-05-01", true},
        {&date, "1919-12-31T23:59:59Z", true},
        {&date, "2013-13-01", false},
        {&date, "2013-00-01", false},
        {&date, "2013-02-32", false},
        {&date, "2013-02-14T24:00", false},
        {&date, "2013-02-14T10:60", false},
        {&date, "2013-02-14T10", false},
        {&date, "2013-02-14T10:00:00+01", false},
        {&date, "2013-02-14 10:00", false},
        {&date, "2013-2-14", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type->IsValidValue(GotXMPTestText(c.value)), c.accepted) << c.value;
}

TEST_F(GotXMPTypeCheckTest, PropertiesAreCheckedThroughTheirRegisteredTypes) {
    // One packet serves all the checks of this test, with good and bad values side by side. In
    // dc:date the first item is a valid date and the second has month 13, so one bad item must be
    // enough to fail the array. MaxPageSize has w "12", which lacks the point, and h "10.5", which
    // conforms.
    GOXMPMetadata xmp(GBuffer(GotXMPTestPacket(
        "<dc:format>application/pdf</dc:format>"
        "<dc:source>plain</dc:source>"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li><rdf:li xml:lang=\"de\">D</rdf:li></rdf:Alt>"
        "</dc:title>"
        "<xmp:Identifier><rdf:Seq><rdf:li>I</rdf:li></rdf:Seq></xmp:Identifier>"
        "<dc:date><rdf:Seq><rdf:li>2013-02-14</rdf:li><rdf:li>2013-13-01</rdf:li></rdf:Seq></dc:date>"
        "<dc:creator><rdf:Seq><rdf:li>A</rdf:li></rdf:Seq></dc:creator>"
        "<xmp:CreateDate>1915-05-01T10:00:00Z</xmp:CreateDate>"
        "<xmp:ModifyDate>2013-13-01</xmp:ModifyDate>"
        "<xmpTPg:NPages>12</xmpTPg:NPages>"
        "<xmpTPg:MaxPageSize rdf:parseType=\"Resource\"><stDim:w>12</stDim:w><stDim:h>10.5</stDim:h>"
        "<stDim:other>x</stDim:other></xmpTPg:MaxPageSize>"
        "<priv:Thing>1</priv:Thing>").c_str()));
    // Everything below reads this packet, so a failed parse ends the test here instead of showing
    // up as a row of wrong results.
    ASSERT_TRUE(xmp.IsParsed());
    // True loads the predefined properties and types. A registry made with false knows no type for
    // dc:title, as the registry test below shows.
    GotXMPTypeRegistry registry(true);
    const GBuffer dc(GOXMPNamespaces::kDublinCore);
    const GBuffer basic(GOXMPNamespaces::kXMPBasic);
    const GBuffer paged(GOXMPNamespaces::kXMPPagedText);
    struct Case {
        const GBuffer* ns;
        const char* property;
        int32_t result;
    };
    const GBuffer priv("http://example.com/private/");
    // The temporary table lives until the loop ends, because the range-for binds it; the namespace
    // pointers in it refer to the buffers above.
    for (const Case& c : std::vector<Case>{
             {&dc, "format", 1},
             {&dc, "title", 1},
             // An ordered array is no bag.
             {&basic, "Identifier", 0},
             {&dc, "creator", 1},
             // An item of the wrong form fails its array.
             {&dc, "date", 0},
             {&dc, "description", 2},
             {&basic, "CreateDate", 1},
             {&basic, "ModifyDate", 0},
             {&paged, "NPages", 1},
             // Real needs a "."; the unknown field is not checked.
             {&paged, "MaxPageSize", 0},
             {&priv, "Thing", 3},
         })
        EXPECT_EQ(registry.CheckProperty(xmp, *c.ns, GBuffer(c.property)), c.result) << c.property;

    // A simple text is no array of any form.
    for (const char* form : {"bag Text", "seq Text", "alt Text", "Lang Alt"}) {
        // The form is found by name and run on dc:source directly, so the type registered for that
        // property plays no part. This allows one plain text to be held against all four forms.
        GotXMPTypeCheckHolder array = registry.FindType(GBuffer(form));
        ASSERT_TRUE(array) << form;
        EXPECT_EQ(array->Check(xmp, dc, GBuffer("source")), 0) << form;
    }
    // The title needs the alternate-text bit: an alternate array of texts
    // without it fails.
    xmp.Delete(dc, GBuffer("title"));
    // The parsed title had to be deleted first, as its items carry languages. This append then
    // creates the array anew with just the form given here: ordered and alternate, but not
    // alternate text.
    xmp.AppendArrayItem(dc, GBuffer("title"), GOXMPMetadata::kArrayIsOrdered | GOXMPMetadata::kArrayIsAlternate,
                        GBuffer("no language"));
    EXPECT_EQ(registry.CheckProperty(xmp, dc, GBuffer("title")), 0);
    // A structure that conforms.
    xmp.SetValue(paged, GBuffer("MaxPageSize/stDim:w"), GBuffer("12.0"));
    EXPECT_EQ(registry.CheckProperty(xmp, paged, GBuffer("MaxPageSize")), 1);
    // A bad path does not conform.
    EXPECT_EQ(registry.FindType(GBuffer("Text"))->Check(xmp, dc, GBuffer("title[[")), 0);
}

// ISO 19005-1 6.7.2: the value of a predefined property has the form of
// its type, whatever the text of its items.
TEST_F(GotXMPTypeCheckTest, TheFormOfAValueIsThatOfItsType) {
    // The items in these arrays all hold the same text "1", so rows that differ only in the array
    // around it test the form and nothing else.
    const std::string seq = "<rdf:Seq><rdf:li>1</rdf:li></rdf:Seq>";
    const std::string bag = "<rdf:Bag><rdf:li>1</rdf:li></rdf:Bag>";
    const std::string alt = "<rdf:Alt><rdf:li>1</rdf:li></rdf:Alt>";
    const std::string langAlt = "<rdf:Alt><rdf:li xml:lang=\"x-default\">1</rdf:li></rdf:Alt>";
    // This one starts inside the opening tag, since parseType is an attribute, and closes the tag
    // itself. It therefore follows the element name directly, while the other values need a ">" in
    // front.
    const std::string structure = " rdf:parseType=\"Resource\"><priv:a>1</priv:a>";
    // Each row is parsed as a packet of its own, so the same property can appear in several forms.
    // The dc:subject row is a proper bag whose item is a structure: the array form is right, yet
    // the item fails it.
    const struct {
        const char* ns;
        const char* property;
        std::string value;  // after the opening tag's name
        int32_t result;
    } cases[] = {
        // Simple types: one text.
        {GOXMPNamespaces::kPhotoshop, "City", ">Paris", 1},
        {GOXMPNamespaces::kPhotoshop, "City", ">" + seq, 0},
        {GOXMPNamespaces::kPhotoshop, "City", ">" + bag, 0},
        {GOXMPNamespaces::kPhotoshop, "City", ">" + alt, 0},
        {GOXMPNamespaces::kPhotoshop, "City", structure, 0},
        {GOXMPNamespaces::kTIFF, "XResolution", ">72/1", 1},
        {GOXMPNamespaces::kTIFF, "XResolution", ">" + seq, 0},
        {GOXMPNamespaces::kXMPMediaManagement, "DocumentID", ">" + alt, 0},
        {GOXMPNamespaces::kXMPBasic, "CreateDate", structure, 0},
        // Bags.
        {GOXMPNamespaces::kXMPRights, "Owner", ">Owner", 0},
        {GOXMPNamespaces::kXMPRights, "Owner", ">" + bag, 1},
        {GOXMPNamespaces::kXMPRights, "Owner", ">" + seq, 0},
        {GOXMPNamespaces::kXMPRights, "Owner", structure, 0},
        {GOXMPNamespaces::kDublinCore, "subject", "><rdf:Bag><rdf:li" + structure + "</rdf:li></rdf:Bag>", 0},
        {GOXMPNamespaces::kPhotoshop, "SupplementalCategories", ">" + bag, 1},
        // Sequences: an alternative is ordered too, yet no sequence.
        {GOXMPNamespaces::kDublinCore, "creator", ">" + seq, 1},
        {GOXMPNamespaces::kDublinCore, "creator", ">" + bag, 0},
        {GOXMPNamespaces::kDublinCore, "creator", ">" + alt, 0},
        {GOXMPNamespaces::kTIFF, "YCbCrSubSampling", "><rdf:Seq><rdf:li>2</rdf:li><rdf:li>1</rdf:li></rdf:Seq>", 1},
        // Alternatives and language alternatives.
        {GOXMPNamespaces::kXMPBasic, "Thumbnails",
         "><rdf:Alt><rdf:li rdf:parseType=\"Resource\"><xapGImg:width>1</xapGImg:width></rdf:li></rdf:Alt>", 1},
        {GOXMPNamespaces::kXMPBasic, "Thumbnails",
         "><rdf:Seq><rdf:li rdf:parseType=\"Resource\"><xapGImg:width>1</xapGImg:width></rdf:li></rdf:Seq>", 0},
        {GOXMPNamespaces::kDublinCore, "rights", ">" + langAlt, 1},
        {GOXMPNamespaces::kEXIF, "UserComment", ">" + langAlt, 1},
        {GOXMPNamespaces::kXMPRights, "UsageTerms", ">Terms", 0},
        // Structures.
        {GOXMPNamespaces::kXMPPagedText, "MaxPageSize", ">12.0", 0},
        {GOXMPNamespaces::kXMPPagedText, "MaxPageSize", "><rdf:Seq><rdf:li>1</rdf:li></rdf:Seq>", 0},
    };
    GotXMPTypeRegistry registry(true);
    for (const auto& c : cases) {
        GBuffer prefix;
        // The element is written with the prefix registered for the namespace, which must be one
        // that GotXMPTestPacket declares, or the packet would use an unbound prefix.
        ASSERT_TRUE(GOXMPMetadata::GetNamespacePrefix(GBuffer(c.ns), prefix));
        std::string name(reinterpret_cast<const char*>(prefix.Data()), prefix.Length());
        // A registered prefix may end in its colon. It is dropped here so that the next line adds
        // exactly one: "photoshop:" becomes "photoshop" and then "photoshop:City".
        if (!name.empty() && name.back() == ':') name.pop_back();
        name += std::string(":") + c.property;
        // For City with the value ">Paris" this gives "<photoshop:City>Paris</photoshop:City>".
        const GOXMPMetadata xmp(GBuffer(GotXMPTestPacket("<" + name + c.value + "</" + name + ">").c_str()));
        ASSERT_TRUE(xmp.IsParsed()) << name << c.value;
        EXPECT_EQ(registry.CheckProperty(xmp, GBuffer(c.ns), GBuffer(c.property)), c.result) << name << c.value;
    }
    // The toolkit makes every predefined language alternative written as
    // another array one while it parses; built here, a sequence or a plain
    // alternative of texts is none.
    GOXMPMetadata built;
    const GBuffer priv("http://example.com/private/");
    // The toolkit needs a prefix for a namespace before properties are set in it. Registering it
    // here keeps this part independent of the packets parsed earlier.
    GOXMPMetadata::RegisterNamespace(priv, GBuffer("priv"));
    // Appending to an array that does not exist creates it, and the flags fix its form: ordered
    // alone is a sequence.
    built.AppendArrayItem(priv, GBuffer("Ordered"), GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered,
                          GBuffer("1"));
    // An alternative carries the ordered flag as well as the alternate one, so the ordered flag
    // alone cannot tell a sequence from an alternative.
    built.AppendArrayItem(priv, GBuffer("Alternative"),
                          GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered |
                              GOXMPMetadata::kArrayIsAlternate,
                          GBuffer("1"));
    const GotXMPTypeCheckHolder langAltCheck = registry.FindType(GBuffer("Lang Alt"));
    const GotXMPTypeCheckHolder altCheck = registry.FindType(GBuffer("alt Text"));
    ASSERT_TRUE(langAltCheck && altCheck);
    // The checks are called directly because the private namespace has no registered types.
    // "Ordered" lacks the alternate flag and fails both. "Alternative" satisfies "alt Text" but
    // not "Lang Alt", which also wants the alternate-text flag.
    EXPECT_EQ(langAltCheck->Check(built, priv, GBuffer("Ordered")), 0);
    EXPECT_EQ(langAltCheck->Check(built, priv, GBuffer("Alternative")), 0);
    EXPECT_EQ(altCheck->Check(built, priv, GBuffer("Ordered")), 0);
    EXPECT_EQ(altCheck->Check(built, priv, GBuffer("Alternative")), 1);
}

TEST_F(GotXMPTypeCheckTest, RegistryNamesTypesAndMakesArrayForms) {
    GotXMPTypeRegistry plain(false);
    GotXMPTypeRegistry extended(true);
    const GBuffer dc(GOXMPNamespaces::kDublinCore);
    const GBuffer tiff(GOXMPNamespaces::kTIFF);
    // A failed lookup is reported by an empty name or an empty holder, not by an exception.
    EXPECT_TRUE(plain.GetTypeName(dc, GBuffer("title")).IsEmpty());
    EXPECT_FALSE(plain.FindType(GBuffer("Rational")));
    EXPECT_EQ(extended.GetTypeName(dc, GBuffer("title")), GBuffer("Lang Alt"));
    EXPECT_EQ(extended.GetTypeName(tiff, GBuffer("WhitePoint")), GBuffer("seq Rational"));
    EXPECT_EQ(extended.GetTypeName(GBuffer(GOXMPNamespaces::kEXIF), GBuffer("GPSLatitude")), GBuffer("GPSCoordinate"));
    EXPECT_TRUE(extended.FindPropertyCheck(GBuffer(GOXMPNamespaces::kXMPMediaManagement), GBuffer("History")));
    // Shared checks: every name of a simple text type has the one check.
    EXPECT_EQ(extended.FindType(GBuffer("URI")).get(), extended.FindType(GBuffer("Text")).get());
    // Array forms nest, are stored once made, and need exactly one blank
    // and a known word and type.
    GotXMPTypeCheckHolder nested = extended.FindType(GBuffer("bag seq Integer"));
    ASSERT_TRUE(nested);
    // The same pointer on the second lookup shows that the compound was kept and not built again.
    EXPECT_EQ(extended.FindType(GBuffer("bag seq Integer")).get(), nested.get());
    EXPECT_TRUE(extended.FindType(GBuffer("seq Integer")));
    // In order: no blank, two blanks, an unknown array word, a known word before an unknown type,
    // a single unknown name, and the empty name.
    for (const char* unknown : {"seqText", "seq  Text", "list Text", "seq Unknown", "Unknown", ""})
        EXPECT_FALSE(extended.FindType(GBuffer(unknown))) << unknown;
    // A long name is resolved without recursion.
    std::string deep;
    // This makes 20000 array words, 80000 characters, before the final "Text"; one call level per
    // word could exhaust the stack.
    for (int i = 0; i < 20000; ++i) deep += "seq ";
    EXPECT_TRUE(extended.FindType(GBuffer((deep + "Text").c_str())));
    // Registration: the first one wins unless replaced; an empty holder is
    // refused.
    GotXMPTypeCheckHolder integer = extended.FindType(GBuffer("Integer"));
    // The result is true although the existing check stays in place, so true does not mean that
    // the new one was stored.
    EXPECT_TRUE(extended.RegisterType(GBuffer("Text"), integer, false));
    EXPECT_NE(extended.FindType(GBuffer("Text")).get(), integer.get());
    // From here on "Text" means the integer check in this registry. The registry is local, so
    // other tests do not see the change.
    EXPECT_TRUE(extended.RegisterType(GBuffer("Text"), integer, true));
    EXPECT_EQ(extended.FindType(GBuffer("Text")).get(), integer.get());
    // Even with replacement allowed the empty holder is turned down, and the name stays unknown
    // afterwards.
    EXPECT_FALSE(extended.RegisterType(GBuffer("Nothing"), GotXMPTypeCheckHolder(), true));
    EXPECT_FALSE(extended.FindType(GBuffer("Nothing")));
}

TEST_F(GotXMPTypeCheckTest, CorpusPacketsGiveResultsForEveryPredefinedProperty) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    GotXMPTypeRegistry registry(true);
    int packets = 0, checked = 0, conforming = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            // Files the engine cannot open are passed over, since only the packets of readable
            // files matter here.
            continue;
        }
        GOXMPMetadata xmp;
        if (!xmp.Load(doc) || !xmp.IsParsed()) continue;
        ++packets;
        // The iterator walks xmp and is declared after it, so it is destroyed first.
        std::unique_ptr<GOXMPPropertyIterator> it(xmp.BeginProperties(true));
        for (; !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            // Whether a type name is registered decides which results are allowed: 3 without one,
            // 0 or 1 with one.
            const bool predefined = !registry.GetTypeName(item->ns, item->path).IsEmpty();
            const int32_t result = registry.CheckProperty(xmp, item->ns, item->path);
            if (!predefined) {
                EXPECT_EQ(result, 3) << std::string(item->path.CString());
                continue;
            }
            ++checked;
            // The iterator has just delivered this property, so 2, the result for an absent one,
            // would be as wrong as 3. Real files may break the rules, so 0 is accepted.
            EXPECT_TRUE(result == 0 || result == 1) << std::string(item->path.CString()) << " gives " << result;
            if (result == 1) ++conforming;
        }
    }
    if (packets == 0) GTEST_SKIP() << "no corpus file has an XMP packet";
    // Without these two lower bounds the test would pass even if no property were recognised as
    // predefined, or if every check returned 0.
    EXPECT_GT(checked, 0);
    EXPECT_GT(conforming, 0);
}

}  // namespace
