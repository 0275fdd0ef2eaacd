// The document model: navigation, editing, the text codec, the written form
// and the value conversions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XmlDtd.h"
#include "XmlObject.h"
#include "XmlStreams.h"

namespace {

// A fresh stream for each call starts at indent 0 and at the start of a line, so one result never
// depends on what was written before.
std::string Written(Xml::Object& node) {
    Xml::StringOutStream out;
    node.write(out);
    return out.str();
}

std::unique_ptr<Xml::Element> Make(const std::string& name) { return std::make_unique<Xml::Element>(name); }

}  // namespace

TEST(XmlObjectTest, TextCodec) {
    EXPECT_EQ(Xml::escapeText("a<b & c>\"'"), "a&lt;b &amp; c&gt;&quot;&apos;");
    EXPECT_EQ(Xml::quoteValue("x&y"), "\"x&amp;y\"");
    // The constructor takes plain text and stores it escaped. raw() shows the stored form and
    // toString() decodes it again.
    Xml::CharData text("a<b & c");
    EXPECT_EQ(text.raw(), "a&lt;b &amp; c");
    EXPECT_EQ(text.toString(), "a<b & c");

    struct Case {
        const char* reference;
        std::string decoded;
    };
    // References are passed without their ampersand and semicolon. A number keeps only its low
    // byte: #x20AC gives AC, and #321 is hex 141 and gives 41, the letter A. Where that byte is 0,
    // as for #0 and #256, the reference stays as text. The x of a hexadecimal number must be lower
    // case.
    const Case cases[] = {
        {"#65", "A"}, {"#x41", "A"}, {"#x20AC", "\xAC"}, {"#321", "A"}, {"#0", "&#0;"}, {"#256", "&#256;"},
        {"#X41", "&#X41;"}, {"foo", "&foo;"}, {"amp", "&"}, {"apos", "'"}, {"#zz", "&#zz;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Xml::decodeReference(c.reference, nullptr), c.decoded) << c.reference;
    // The last reference has no semicolon and runs to the end of the text, yet it is decoded.
    EXPECT_EQ(Xml::unescapeText("&#x20AC;|&foo;|&#0;|&#256;|x&lt", nullptr), "\xAC|&foo;|&#0;|&#256;|x<");

    // An entity's value is put in as it is, never read again for references.
    Xml::Dtd dtd("r");
    // The value names its own entity, so reading it again for references would never end.
    dtd.addEntity("e", "&lt;&e;");
    EXPECT_EQ(Xml::unescapeText("[&e;]", &dtd), "[&lt;&e;]");
    // An unknown name comes back as the reference itself, so the text does not lose it.
    EXPECT_EQ(dtd.getEntityValue("nope"), "&nope;");
}

// The tree is r with four children: a, which holds an x with "deep", then the text "t", b with
// k=1, and x with k=2 and "second". The two x elements on different levels tell the direct lookups
// from the deep ones.
TEST(XmlObjectTest, Navigation) {
    auto root = Make("r");
    auto a = Make("a");
    a->appendChild(std::make_unique<Xml::Element>("x", "deep"));
    root->appendChild(std::move(a));
    root->appendChild(std::make_unique<Xml::CharData>("t"));
    auto b = Make("b");
    b->setAttribute("k", "1");
    root->appendChild(std::move(b));
    auto x = std::make_unique<Xml::Element>("x", "second");
    x->setAttribute("k", "2");
    root->appendChild(std::move(x));

    EXPECT_EQ(root->childCount(), 4);
    // An index past the end gives null, so callers have to test the result.
    EXPECT_EQ(root->child(9), nullptr);
    // This index counts elements only. Child 1 is the text, so element 1 is b.
    EXPECT_EQ(root->childElement(1)->name(), "b");
    EXPECT_EQ(root->childElement(3), nullptr);
    EXPECT_EQ(root->childElement("x", 0)->getText(), "second");
    // findElement goes down into each child before the next one, so the x inside a comes first and
    // the direct child x second. childElement above sees only the direct one.
    EXPECT_EQ(root->findElement("x", 0)->getText(), "deep");
    EXPECT_EQ(root->findElement("x", 1)->getText(), "second");
    EXPECT_EQ(root->findElement("x", 2), nullptr);
    EXPECT_EQ(root->getText(), "t");
    EXPECT_EQ(root->childText("x"), "second");
    EXPECT_EQ(root->descendantText("x"), "deep");
    EXPECT_EQ(root->childText("none"), "");
    EXPECT_EQ(root->findChildByAttribute("k", "2", 0)->name(), "x");
    // The number picks among the matches, it is not a child position: only one child has k=2, so
    // match 1 does not exist.
    EXPECT_EQ(root->findChildByAttribute("k", "2", 1), nullptr);
    EXPECT_EQ(root->child(1)->toElement(), nullptr);
    EXPECT_NE(root->child(1)->toCharData(), nullptr);

    // Removing a child hands its ownership to the caller and clears its parent. Index 1 is the
    // text node.
    std::unique_ptr<Xml::Object> taken = root->removeChildAt(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(root->childCount(), 3);
    Xml::CharData stranger("s");
    // A node that is not a child gives null and stays with its owner, here the stack.
    EXPECT_EQ(root->removeChild(&stranger), nullptr);

    // An invalid name is ignored and the old one stays.
    root->setName("1bad");
    EXPECT_EQ(root->name(), "r");
}

TEST(XmlObjectTest, SetTextReplacesEveryTextChild) {
    auto e = Make("e");
    e->appendChild(std::make_unique<Xml::CharData>("1"));
    e->appendChild(Make("c"));
    e->appendChild(std::make_unique<Xml::CharData>("2"));
    e->appendChild(std::make_unique<Xml::CharData>("3"));
    // The three texts go and the new one is appended at the end, after c. It does not take the
    // place of the first text.
    e->setText("new");
    ASSERT_EQ(e->childCount(), 2);
    EXPECT_TRUE(e->child(0)->isElement());
    EXPECT_EQ(e->child(1)->toString(), "new");
}

TEST(XmlObjectTest, AttributeDefaultsComeFromTheLinkedDtd) {
    Xml::Dtd dtd("e");
    dtd.addElementDecl("e", std::make_unique<Xml::AnySpec>(&dtd));
    dtd.addAttlistDecl("e", "a", std::make_unique<Xml::AttStringType>(Xml::kDefault, "x"));
    Xml::Element e("e");
    EXPECT_EQ(e.getAttribute("a"), "");
    e.setDtd(&dtd);
    EXPECT_EQ(e.getAttribute("a"), "x");
    EXPECT_EQ(e.getAttribute("b"), "");
    e.setAttribute("other", "1");
    // The default is gone as soon as the element has an attribute of its own, even one with
    // another name.
    EXPECT_EQ(e.getAttribute("a"), "");
}

TEST(XmlObjectTest, WrittenForm) {
    auto a = Make("a");
    a->appendChild(Make("b"));
    a->appendChild(std::make_unique<Xml::Element>("c", "t"));
    // Children go on lines of their own only where no text stands among them, so c keeps its text
    // on one line.
    EXPECT_EQ(Written(*a), "<a>\n\t<b/>\n\t<c>t</c>\n</a>");

    auto mixed = Make("m");
    mixed->appendChild(std::make_unique<Xml::CharData>(" x "));
    mixed->appendChild(Make("b"));
    // A text child turns line breaks and tabs off, since they would become part of the content.
    EXPECT_EQ(Written(*mixed), "<m> x <b/></m>");

    auto attributes = Make("e");
    attributes->setAttribute("z", "1");
    attributes->setAttribute("a", "<&>\"'");
    // An attribute with an empty name is accepted but left out of the written form.
    attributes->setAttribute("", "hidden");
    EXPECT_EQ(Written(*attributes), "<e a=\"&lt;&amp;&gt;&quot;&apos;\" z=\"1\"/>");
    EXPECT_EQ(attributes->toString(), "e a=\"&lt;&amp;&gt;&quot;&apos;\" z=\"1\"");

    // The setting is global and the call returns the old value. It has to be set back before the
    // document below is written, which expects <b/>.
    const bool previous = Xml::setShortEmptyElements(false);
    EXPECT_TRUE(previous);
    EXPECT_EQ(Written(*Make("e")), "<e></e>");
    EXPECT_FALSE(Xml::setShortEmptyElements(true));
    EXPECT_EQ(Written(*Make("e")), "<e/>");

    // The document takes the tree over, so a is null from here on.
    Xml::Document document(std::move(a), nullptr);
    EXPECT_EQ(Written(document), "<?xml version = \"1.0\" ?>\n<a>\n\t<b/>\n\t<c>t</c>\n</a>\n");
    EXPECT_EQ(document.toString(), "<Document> a");
    auto copy = document.clone();
    EXPECT_EQ(Written(*copy), Written(document));
}

TEST(XmlObjectTest, DeepTreesAreWrittenClonedAndDeletedWithoutOverflow) {
    auto root = Make("d");
    // The raw pointer stays valid after the move, because the element itself stays where it is and
    // only its owner changes.
    Xml::Element* tip = root.get();
    for (int i = 0; i < 20000; ++i) {
        auto next = Make("d");
        Xml::Element* raw = next.get();
        tip->appendChild(std::move(next));
        tip = raw;
    }
    Xml::StringOutStream out;
    root->write(out);
    // Written down to the depth limit only.
    size_t tags = 0;
    // Closing tags start with "</", so this counts opening tags only. The root is at depth 0,
    // which gives one more tag than the limit.
    for (size_t at = out.str().find("<d"); at != std::string::npos; at = out.str().find("<d", at + 1)) ++tags;
    EXPECT_EQ(tags, static_cast<size_t>(Xml::kMaxNestingDepth) + 1);
    std::unique_ptr<Xml::Object> copy = root->clone();
    EXPECT_NE(copy, nullptr);
    EXPECT_NE(root->findElement("none", 0), root.get());
    root->setDtd(nullptr);

    // Validation stops at its depth limit instead of recursing through every level.
    Xml::Dtd dtd("d");
    // With "d?" every level of the chain fits the model, so depth alone can make validation fail.
    auto optional = std::make_unique<Xml::SeqSpec>(&dtd);
    optional->addName("d", Xml::kOptional);
    dtd.addElementDecl("d", std::make_unique<Xml::ChildrenSpec>(&dtd, std::move(optional), Xml::kOnce));
    EXPECT_FALSE(dtd.validate(*root));
    // Skipping 19600 matches leaves a chain of about 400 levels, which is within the limit.
    EXPECT_TRUE(dtd.validate(*root->findElement("d", 20000 - 400)));
}

TEST(XmlObjectTest, ValueConversions) {
    struct Case {
        double value;
        const char* text;
    };
    // 0.004 shows that a third decimal is rounded away. Trailing zeros are cut only after the
    // decimal point, so 100 stays whole, and the sign survives rounding to zero.
    const Case cases[] = {{1.5, "1.5"}, {2, "2"}, {100, "100"}, {0.004, "0"}, {-0.001, "-0"}, {3.10, "3.1"}};
    for (const Case& c : cases) EXPECT_EQ(Xml::toString(c.value), c.text) << c.value;
    EXPECT_EQ(Xml::toString(int32_t{-42}), "-42");
    // The conversions read the number at the start and ignore what follows. Text without a number
    // gives 0, which callers cannot tell from a real 0.
    EXPECT_DOUBLE_EQ(Xml::toDouble("2.5x"), 2.5);
    EXPECT_EQ(Xml::toDouble("x"), 0);
    EXPECT_EQ(Xml::toLong("17 and"), 17);
    EXPECT_EQ(Xml::toLong("none"), 0);
}
