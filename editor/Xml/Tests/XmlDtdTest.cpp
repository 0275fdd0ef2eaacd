// DTDs: content models, attribute lists, validation and the written form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XmlDtd.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

// Reads a document whose root e has the model and attributes given, the
// children b, c and d being declared EMPTY.
bool Validates(const std::string& model, const std::string& body, const std::string& attlist = "") {
    // The attribute lists go after the element declarations and are empty by default. All of it
    // stands in the internal subset, so the reader has the whole DTD before it meets the root.
    const std::string text = "<!DOCTYPE e [<!ELEMENT e " + model +
                             "><!ELEMENT b EMPTY><!ELEMENT c EMPTY><!ELEMENT d EMPTY>" + attlist + "]>" + body;
    Xml::StringInStream in(text);
    Xml::DocumentReader reader;
    // The result is false for a syntax error as well as for a document that does not fit its DTD.
    const bool read = reader.parse(in);
    // Only the validation message counts as the answer "not valid". Without this check a mistyped
    // model would fail to parse and pass for an expected false.
    if (!read && reader.errorText().find("Doc could not be validated") == std::string::npos)
        ADD_FAILURE() << "unexpected failure " << reader.errorText() << " for " << text;
    return read;
}

}  // namespace

TEST(XmlDtdTest, ContentModels) {
    struct Case {
        const char* model;
        const char* body;
        bool valid;
    };
    // In the row "(b*, b)" the starred item takes both children and gives none back, so the b
    // after it finds nothing and the document is refused. A model that mixes #PCDATA with names is
    // also met by an element with no content at all. The x and y under ANY are accepted although
    // no declaration names them.
    const Case cases[] = {
        {"EMPTY", "<e/>", true},
        {"EMPTY", "<e>t</e>", false},
        {"ANY", "<e>t<x><y/></x></e>", true},
        {"(b, c?)", "<e><b/></e>", true},
        {"(b, c?)", "<e><b/><c/></e>", true},
        {"(b, c?)", "<e><c/></e>", false},
        {"(b, c?)", "<e><b/><b/></e>", false},
        {"(b, c?)", "<e><b/><c/><c/></e>", false},
        {"(b | c)*", "<e></e>", true},
        {"(b | c)*", "<e><b/><c/><b/></e>", true},
        {"(b | c)*", "<e><b/><d/></e>", false},
        {"(b | #PCDATA)", "<e>text</e>", true},
        {"(b | #PCDATA)", "<e><b/></e>", true},
        {"(b | #PCDATA)", "<e></e>", true},
        {"(b*, b)", "<e><b/><b/></e>", false},
        {"(b+)", "<e></e>", false},
        {"(b+)", "<e><b/><b/></e>", true},
        {"(#PCDATA | b)*", "<e>x<b/>y</e>", true},
        {"(#PCDATA | b)*", "<e>x<c/></e>", false},
        {"(#PCDATA)", "<e>x</e>", true},
        // A repeated group that can match without taking a child ends its
        // repetition instead of trying for ever.
        {"(b?, c?)*", "<e><d/></e>", false},
        {"(b?, c?)*", "<e><b/><c/><c/></e>", true},
        {"((b | c)*)+", "<e><d/></e>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Validates(c.model, c.body), c.valid) << c.model << " " << c.body;
}

TEST(XmlDtdTest, AttributeLists) {
    const std::string required = "<!ATTLIST e x CDATA #REQUIRED>";
    // ANY frees the children only. The attributes are still checked against the list, so a missing
    // x is refused whether the element is bare or carries some other attribute.
    EXPECT_FALSE(Validates("ANY", "<e/>", required));
    EXPECT_FALSE(Validates("ANY", "<e y='1'/>", required));
    EXPECT_TRUE(Validates("ANY", "<e x='1'/>", required));
    // One attribute that the list does not name makes the element invalid, even with the required
    // one present.
    EXPECT_FALSE(Validates("ANY", "<e x='1' y='2'/>", required));
    // No attribute list: no attribute at all.
    EXPECT_FALSE(Validates("ANY", "<e y='1'/>"));
    // A #FIXED value is not compared.
    EXPECT_TRUE(Validates("ANY", "<e f='other'/>", "<!ATTLIST e f CDATA #FIXED 'one'>"));
}

// Builds the DTD by hand, without a reader, to show that the first declaration of an element or
// attribute wins and later ones are ignored.
TEST(XmlDtdTest, DeclarationsAndDefaults) {
    Xml::Dtd dtd("e");
    dtd.addElementDecl("e", std::make_unique<Xml::EmptySpec>(&dtd));
    // If this replaced the EMPTY above, the element with a text child further down would validate.
    dtd.addElementDecl("e", std::make_unique<Xml::AnySpec>(&dtd));
    dtd.addAttlistDecl("e", "f", std::make_unique<Xml::AttStringType>(Xml::kFixed, "1"));
    dtd.addAttlistDecl("e", "f", std::make_unique<Xml::AttStringType>(Xml::kFixed, "2"));
    // The text given with kRequired is not kept as a default: hasDefault is false for r and
    // getDefault gives an empty string.
    dtd.addAttlistDecl("e", "r", std::make_unique<Xml::AttStringType>(Xml::kRequired, "dropped"));
    EXPECT_TRUE(dtd.hasDefault("e", "f"));
    EXPECT_EQ(dtd.getDefault("e", "f"), "1");
    EXPECT_FALSE(dtd.hasDefault("e", "r"));
    EXPECT_EQ(dtd.getDefault("e", "r"), "");
    Xml::Element withChild("e");
    withChild.appendChild(std::make_unique<Xml::CharData>("t"));
    EXPECT_FALSE(dtd.validate(withChild));  // the first declaration, EMPTY, holds
    Xml::Element e("e");
    e.setAttribute("r", "1");
    // The element has no children, as EMPTY demands, and carries the required r. The absent f does
    // no harm, because a #FIXED attribute may be left out.
    EXPECT_TRUE(dtd.validate(e));
    // Validation leaves the element linked to the DTD, and that link is what attribute defaults
    // are looked up through. The DTD therefore has to outlive the element, as it does here by
    // being declared first.
    EXPECT_EQ(e.dtd(), &dtd);
    EXPECT_EQ(dtd.toString(), "<Document Type Description>");
}

TEST(XmlDtdTest, WrittenForm) {
    Xml::Dtd dtd("e");
    auto sequence = std::make_unique<Xml::SeqSpec>(&dtd);
    sequence->addName("b", Xml::kOnce);
    sequence->addName("c", Xml::kOnce);
    // The sequence is moved into the spec, so its names have to be added before this line.
    dtd.addElementDecl("e", std::make_unique<Xml::ChildrenSpec>(&dtd, std::move(sequence), Xml::kOnce));
    dtd.addAttlistDecl("e", "a", std::make_unique<Xml::AttStringType>(Xml::kImplied, ""));
    Xml::StringOutStream out;
    dtd.write(out);
    // The attribute line gets its tab from the stream's indentation, and the closing bracket is
    // back at level 0. An item that occurs once is written without a suffix.
    EXPECT_EQ(out.str(), "<!DOCTYPE e [\n<!ELEMENT e (b, c)>\n<!ATTLIST e\n\ta CDATA #IMPLIED\n>\n]>\n");

    struct Case {
        const char* model;
        const char* written;
    };
    // The written column is the normal form, not a copy of the input: "(b|c)*" comes back with
    // spaces around the bar.
    const Case cases[] = {
        {"(b)", "(b)"},
        {"(b, c?)", "(b, c?)"},
        {"(b|c)*", "(b | c)*"},
        {"(#PCDATA|b)*", "(#PCDATA | b)*"},
        {"(#PCDATA)", "(#PCDATA)"},
        {"(b*)", "(b*)"},
        {"(b, (c | d)+)", "(b, (c | d)+)"},
        {"EMPTY", "EMPTY"},
        {"ANY", "ANY"},
    };
    for (const Case& c : cases) {
        Xml::StringInStream in(std::string("<!DOCTYPE e [<!ELEMENT e ") + c.model +
                               "><!ATTLIST e q CDATA 'v&amp;' f CDATA #FIXED \"1\" r CDATA #REQUIRED>"
                               "<!ENTITY n 'x&lt;'>]><e/>");
        Xml::DocumentReader reader;
        // The result is not checked, because <e/> lacks the required r and cannot validate. The
        // reader still holds the document after that failure, and its DTD is all this test needs.
        reader.parse(in);
        ASSERT_NE(reader.document(), nullptr) << c.model << reader.errorText();
        Xml::StringOutStream written;
        reader.document()->documentDtd()->write(written);
        // The attributes are declared as q, f, r and written by name as f, q, r. A default keeps
        // its references as read and is escaped on writing, so 'v&amp;' becomes "v&amp;amp;". The
        // entity value comes out as it was declared, "x&lt;".
        EXPECT_EQ(written.str(), std::string("<!DOCTYPE e [\n<!ELEMENT e ") + c.written +
                                     ">\n<!ATTLIST e\n\tf CDATA #FIXED \"1\"\n\tq CDATA \"v&amp;amp;\"\n"
                                     "\tr CDATA #REQUIRED\n>\n<!ENTITY n \"x&lt;\">\n]>\n")
            << c.model;
    }
}
