// The readers: accepted and refused documents, error texts with their
// positions, and hostile inputs that must end in a reader error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "FileSpec.h"
#include "OvTestSupport.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

// A failed validation can leave a document behind, so whether the reading succeeded is told by
// read and not by the pointer.
struct Result {
    bool read;
    std::string error;
    std::unique_ptr<Xml::Document> document;
};

Result Read(Xml::InStream& in) {
    Xml::DocumentReader reader;
    Result result;
    result.read = reader.parse(in);
    // The text and the document are taken out here because the reader goes away on return.
    result.error = reader.errorText();
    result.document = reader.takeDocument();
    return result;
}

// Text read this way comes from no file, so a SYSTEM DTD named in it is refused.
Result Read(const std::string& text) {
    Xml::StringInStream in(text);
    return Read(in);
}

// An empty part is found in every text, so table rows with "" check the result alone.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(XmlReaderTest, AcceptedAndRefusedDocuments) {
    struct Case {
        std::string text;
        bool read;
        const char* error;  // a part of the error text
    };
    // The rows hold this reader's own rules. After the version, standalone is accepted only behind
    // an encoding. A byte order mark is refused because the first token has to be "<". </ab>
    // closes b, since only the end of a token is compared, while </c> does not. A repeated
    // attribute and a second root element are accepted. A DOCTYPE without an internal subset needs
    // an external identifier.
    const Case cases[] = {
        {"<a/>", true, ""},
        {"<?xml version=\"1.0\"?><a/>", true, ""},
        {"<?xml version='1.0' encoding='UTF-8'?>\n<a/>", true, ""},
        {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a/>", true, ""},
        {"<?xml version='1.0' standalone='yes'?><a/>", false, ""},
        {"<?xml version=\"1.1\"?><a/>", false, ""},
        {"\xEF\xBB\xBF<a/>", false, "\"<\" expected"},
        {"", false, "Unexpected end of stream"},
        {"  \n ", false, "Unexpected end of stream"},
        {"<a/><b/>", true, ""},
        {"<!-- c --><?pi x?><a/><!-- after -->", true, ""},
        {"<b></ab>", true, ""},
        {"<b></c>", false, "\"b\" expected"},
        {"<a><![CDATA[x]]></a>", false, "markup not supported"},
        {"<a><?pi?></a>", false, "markup not supported"},
        {"<a><!DOCTYPE x></a>", false, "markup not supported"},
        {"<a>text", false, "Unexpected end of stream"},
        {"<a x='1' x='2'/>", true, ""},
        {"<a><b/>\"</a>", true, ""},
        {"<a>'<b/>x</a>", true, ""},
        {"<a x=1/>", false, "expected"},
        {"<!DOCTYPE a [<!ELEMENT b EMPTY>]><a/>", false, "Doc could not be validated"},
        {"<!DOCTYPE a><a/>", false, "Unexpected token \">\""},
        {"<!DOCTYPE a PUBLIC \"-//x//y\" \"a.dtd\"><a/>", true, ""},
        {"<!DOCTYPE a PUBLIC \"p\" \"s\" [<!ELEMENT a EMPTY>]><a/>", false, ""},
        {"<!DOCTYPE a [<!ELEMENT a (a, b | c)>]><a/>", false, "unexpected \"|\""},
        {"<!DOCTYPE a [<!ELEMENT a (#PCDATA)+>]><a/>", false, "unexpected repetition type"},
        {"<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a x NMTOKEN #IMPLIED>]><a/>", false, "\"CDATA\" expected"},
        {"<!DOCTYPE a [<!NOTATION n SYSTEM 'x'>]><a/>", false, "unexpected token \"<!NOTATION\""},
        {"<!DOCTYPE a [<!ELEMENT a ANY>", false, ""},
    };
    for (const Case& c : cases) {
        const Result result = Read(c.text);
        EXPECT_EQ(result.read, c.read) << c.text << " / " << result.error;
        EXPECT_TRUE(Contains(result.error, c.error)) << c.text << " / " << result.error;
    }
}

TEST(XmlReaderTest, TextAttributesAndEntities) {
    // The reference in the entity's value is decoded when the declaration is read, so e stands for
    // x&y. Putting that value in as it is then gives <x&y for the attribute.
    Result result = Read(
        "<!DOCTYPE r [<!ELEMENT r (#PCDATA | c)*><!ELEMENT c EMPTY><!ATTLIST r a CDATA #IMPLIED>"
        "<!ENTITY e 'x&amp;y'>]>\n<r a='&lt;&e;'> lead <c/> &lt;&e; </r>");
    ASSERT_TRUE(result.read) << result.error;
    // The pointer belongs to the document in result, which has to stay alive while it is used.
    Xml::Element* root = result.document->root();
    EXPECT_EQ(root->getAttribute("a"), "<x&y");
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(static_cast<Xml::CharData*>(root->child(0))->raw(), " lead ");
    // raw() keeps the references as they stood in the source, and toString() resolves them, &e;
    // through the document's DTD.
    EXPECT_EQ(static_cast<Xml::CharData*>(root->child(2))->raw(), " &lt;&e; ");
    EXPECT_EQ(root->child(2)->toString(), " <x&y ");

    Result elementOnly = Read("<r>\n  <a/>\n  <!-- c -->\n  <b>t</b>\n</r>");
    ASSERT_TRUE(elementOnly.read);
    // White space between elements makes no text node and the comment makes no node either, so
    // only a and b are left.
    EXPECT_EQ(elementOnly.document->root()->childCount(), 2);
}

TEST(XmlReaderTest, ErrorTextsNameTheLineColumnAndReader) {
    Result result = Read("<a>\n<b x='1' y></b></a>");
    EXPECT_FALSE(result.read);
    // Columns count from 1. In the second line y is byte 10 and the bracket found in place of "="
    // is byte 11. The name at the end is that of the reader at work when it failed.
    EXPECT_EQ(result.error, "(line = 2, column = 11) \"=\" expected <class Xml::ElementReader>");

    Result attlist = Read("<!DOCTYPE a [<!ATTLIST a x CDATA #IMPLIED 7>]><a/>");
    EXPECT_EQ(attlist.error.substr(0, 1), "(");
    EXPECT_TRUE(Contains(attlist.error, "<class Xml::AttListReader>")) << attlist.error;
}

TEST(XmlReaderTest, LongErrorTextsAreCutToTheBuffer) {
    // The error text holds the bad name, far longer than the 256 bytes it is formatted into.
    const std::string text = "<" + std::string(1000, '1') + "/>";
    const Result result = Read(text);
    EXPECT_FALSE(result.read);
    // One of the 256 bytes is the closing zero, which leaves 255 characters.
    EXPECT_EQ(result.error.size(), 255u);
    EXPECT_EQ(result.error.substr(0, 9), "(line = 1");
}

TEST(XmlReaderTest, SystemDtdFiles) {
    ovtest::ScratchDir dir;
    // The temporary stream closes its file at the end of the statement, so the content is on disk
    // before anything reads it.
    std::ofstream(dir.File("d.dtd")) << "<!ELEMENT a (b*)>\n<!ELEMENT b EMPTY>\n<!-- c -->\n";
    std::ofstream(dir.File("ok.xml")) << "<!DOCTYPE a SYSTEM \"" << dir.File("d.dtd") << "\"><a><b/></a>";
    // Opening a missing file raises no error here. It shows up as an end of stream at the first
    // read.
    Xml::ZRNFileSpecInStream missing(KvelSys::FileSpec(dir.File("missing.xml")));
    const Result none = Read(missing);
    EXPECT_FALSE(none.read);
    EXPECT_TRUE(Contains(none.error, "Unexpected end of stream")) << none.error;

    Xml::ZRNFileSpecInStream ok(KvelSys::FileSpec(dir.File("ok.xml")));
    Result read = Read(ok);
    ASSERT_TRUE(read.read) << read.error;
    ASSERT_NE(read.document->documentDtd(), nullptr);

    // Never for text from elsewhere, never a device, FIFO or folder, never a huge file.
    const Result fromString = Read("<!DOCTYPE a SYSTEM \"" + dir.File("d.dtd") + "\"><a><b/></a>");
    EXPECT_FALSE(fromString.read);
    EXPECT_TRUE(Contains(fromString.error, "External DTD not read")) << fromString.error;

    // An ordinary open of a FIFO for reading waits for a writer and there is none here, so the
    // kind of file has to be checked without such a wait or the test would hang.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    {
        // One byte over the limit is enough to be refused. The content is only blanks, so the size
        // is the sole reason.
        std::ofstream(dir.File("big.dtd")) << std::string(Xml::kMaxDtdFileBytes + 1, ' ');
    }
    struct Case {
        std::string path;
        const char* error;
    };
    // A missing DTD file is not refused for its kind: it reads like an empty one and ends in the
    // end of stream error.
    const Case cases[] = {
        {"/dev/zero", "not a regular file"},
        {dir.File("fifo"), "not a regular file"},
        {dir.Path(), "not a regular file"},
        {dir.File("big.dtd"), "too large"},
        {dir.File("missing.dtd"), "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        // The same document file is rewritten for each path, so the old content has to be cut off
        // first.
        std::ofstream(dir.File("doc.xml"), std::ios::trunc) << "<!DOCTYPE a SYSTEM '" << c.path << "'><a/>";
        Xml::ZRNFileSpecInStream in(KvelSys::FileSpec(dir.File("doc.xml")));
        const Result result = Read(in);
        EXPECT_FALSE(result.read) << c.path;
        EXPECT_TRUE(Contains(result.error, c.error)) << c.path << " / " << result.error;
    }
}

TEST(XmlReaderTest, HostileInputsEndInAReaderError) {
    std::string nested;
    // The tags are never closed, so the depth error has to come before the end of the input is
    // reached.
    for (int i = 0; i < 100000; ++i) nested += "<d>";
    Result deep = Read(nested);
    EXPECT_FALSE(deep.read);
    EXPECT_TRUE(Contains(deep.error, "nested too deeply")) << deep.error;

    std::string groups = "<!DOCTYPE a [<!ELEMENT a ";
    // The groups of a content model nest as well and need a limit of their own, tested here
    // without any element.
    for (int i = 0; i < 100000; ++i) groups += "(";
    const Result deepGroups = Read(groups);
    EXPECT_FALSE(deepGroups.read);
    EXPECT_TRUE(Contains(deepGroups.error, "nested too deeply")) << deepGroups.error;

    // Within the limit a deep document reads, validates and is written back.
    std::string within = "<!DOCTYPE d [<!ELEMENT d (d?)>]>";
    for (int i = 0; i < 500; ++i) within += "<d>";
    for (int i = 0; i < 500; ++i) within += "</d>";
    const Result ok = Read(within);
    EXPECT_TRUE(ok.read) << ok.error;

    // A deep model under deep elements: validation has one budget for both.
    std::string model = "<!DOCTYPE d [<!ELEMENT d ";
    // 500 groups parse and 500 nested elements passed above, but together they use up the budget.
    // The failure is therefore a validation error and not one about nesting.
    for (int i = 0; i < 500; ++i) model += "(";
    model += "d?";
    for (int i = 0; i < 500; ++i) model += ")";
    model += ">]>";
    for (int i = 0; i < 500; ++i) model += "<d>";
    for (int i = 0; i < 500; ++i) model += "</d>";
    const Result deepModel = Read(model);
    EXPECT_FALSE(deepModel.read);
    EXPECT_TRUE(Contains(deepModel.error, "Doc could not be validated")) << deepModel.error;

    // Every level offers its child to two items of a choice: each element
    // is validated once, not once for every path to it.
    std::string choices = "<!DOCTYPE a [<!ELEMENT a ((a, x) | (a, y))?><!ELEMENT x EMPTY><!ELEMENT y EMPTY>]>";
    // Each a holds another a and a y, so the first choice (a, x) fails only after its a has
    // matched. Validating that a again for (a, y) would double the work on every level, to about 2
    // to the power of 200 for this input.
    for (int i = 0; i < 200; ++i) choices += "<a>";
    for (int i = 0; i < 200; ++i) choices += "</a><y/>";
    // Drops the last <y/>, four characters, which would stand behind the root element.
    choices.resize(choices.size() - 4);
    const Result twice = Read(choices);
    EXPECT_TRUE(twice.read) << twice.error;

    for (const std::string& cut : {std::string("<a><!-- never ends"), std::string("<a b='never ends"),
                                   std::string("<?xml version='1.0'?><a><b>cut"), std::string("<!-- x")}) {
        const Result result = Read(cut);
        EXPECT_FALSE(result.read) << cut;
        EXPECT_TRUE(Contains(result.error, "Unexpected end of stream")) << cut << " / " << result.error;
    }

    // The value has no references, so its decoded size must equal the 50 MiB put in.
    const std::string big(50 * 1024 * 1024, 'v');
    const Result value = Read("<a x='" + big + "'/>");
    ASSERT_TRUE(value.read);
    EXPECT_EQ(value.document->root()->getAttribute("x").size(), big.size());
}

TEST(XmlReaderTest, CutFilesEndInAReaderError) {
    const std::string full =
        "<?xml version='1.0'?>\n<!DOCTYPE r [<!ELEMENT r (i*)><!ELEMENT i (#PCDATA)><!ATTLIST i k CDATA #REQUIRED>]>\n"
        "<r><i k='1'>one</i><i k='2'>two &amp; more</i></r>";
    // The uncut text has to be valid, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(Read(full).read);
    // The cuts run from the empty text to the one that ends in "</". The text that lacks just its
    // final bracket is not among them.
    for (size_t length = 0; length + 1 < full.size(); ++length) {
        const Result result = Read(full.substr(0, length));
        EXPECT_FALSE(result.read) << length;
        EXPECT_FALSE(result.error.empty()) << length;
    }
}
