// Mark readers and writers: the tag and writer registries, the stack of open
// sequences that a content reader drives (containers, the innermost-out
// offers of paths, texts and closed objects), guides and user groups
// through their private marks, hostile nesting and unbalanced sequences,
// and property lists of marks read by the engine.
#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClipConversion.h"
#include "ContentClasses.h"
#include "GABool.h"
#include "GADict.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOMark.h"
#include "GAFileLayer.h"
#include "GException.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "InfiniteBox.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"
#include "ObjectUpgrader.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PdfValues.h"
#include "Segments.h"
#include "PdfBindings.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace group_test {
// Declared here and defined with the group tests; the signature has to stay the same in both
// places or the program will not link.
KvelObj::Compound* GroupSquare(int32_t x, int32_t y, int32_t size);
}

namespace clip_conversion_test {
// May give null for a file that does not open, which the corpus test below checks for.
std::unique_ptr<Document> OpenCorpusDocument(const std::string& file);
}

namespace mark_readers_test {

// Makes a new shape with each call. It belongs to the caller until it is handed on, as the tests
// do with AddGeometry.
KvelObj::Compound* MarksTestSquare(int32_t size = 100) { return group_test::GroupSquare(0, 0, size); }

// The readers are made and destroyed inside the stack, out of the tests' reach, so they log to a
// shared list. The order of the entries is what the tests compare; they clear it after their
// set-up to drop the "create" entries.
std::vector<std::string> gEvents;
// Counts up in the constructor and down in the destructor. Reset leaves it alone, so a reader that
// is never destroyed shows up in TearDown.
int gLiveReaders = 0;

// A reader whose answers come from its property list: "group" makes a group
// (named by the tag), "path" makes the paths, "text" the texts; "closed",
// "apply" and "applyText" are its answers (true when absent). Everything it
// is asked is logged with its tag.
class RecordingReader : public BasicMarkReader {
public:
    RecordingReader(const std::string& tag, const Dictionary& properties) : BasicMarkReader(tag, properties) {
        ++gLiveReaders;
    }
    ~RecordingReader() override { --gLiveReaders; }
    ContentObject* CreateObject() override {
        // Logged before the answer is decided, here and in the other methods, so that a reader
        // that declines is seen to have been asked.
        gEvents.push_back("create " + GetTag());
        if (!Flag("group", false)) return nullptr;
        auto* group = new Group;
        // The object carries the tag of its maker as its name, which is how a test tells which
        // reader answered.
        group->SetName(AnsiStringToUni16(GetTag()));
        return group;
    }
    bool ObjectClosed(ContentObject& object) override {
        // Two names: first the reader being told, then the object that closed. "closed T:middle
        // T:inner" means that the middle reader was shown the inner one's object.
        gEvents.push_back("closed " + GetTag() + " " + Uni16ToAnsi(object.GetName()));
        return Flag("closed", true);
    }
    ContentObject* NewPath(KvelObj::Compound* geometry) override {
        gEvents.push_back("newpath " + GetTag());
        // Null means the reader declines. It has then not touched the geometry, which is still
        // there for the next reader or the fallback.
        if (!Flag("path", false)) return nullptr;
        auto* path = new Path(geometry);
        path->SetName(AnsiStringToUni16(GetTag()));
        return path;
    }
    bool ApplyTo(ContentObject&) override {
        gEvents.push_back("apply " + GetTag());
        // True lets the readers further out see the path too, false keeps it from them.
        return Flag("apply", true);
    }
    ContentObject* NewText(TextRunArguments) override {
        gEvents.push_back("newtext " + GetTag());
        // The arguments are not used: the text made is empty, and its name is all the tests look
        // at.
        if (!Flag("text", false)) return nullptr;
        auto* text = new Text;
        text->SetName(AnsiStringToUni16(GetTag()));
        return text;
    }
    bool ApplyToText(ContentObject&) override {
        gEvents.push_back("applytext " + GetTag());
        return Flag("applyText", true);
    }

private:
    bool Flag(const std::string& key, bool otherwise) const {
        // A key that is missing or not a boolean gives the other value. The making keys default to
        // false and the passing ones to true, so a reader with an empty list makes nothing and
        // stops nothing.
        return GetProperties().HasBooleanValue(key) ? GetProperties().GetBooleanValue(key) : otherwise;
    }
};

// A plain function, so that one factory can be registered under several tags; the tag it is called
// with tells the readers apart.
MarkReader* NewRecordingReader(const std::string& tag, const Dictionary& properties) {
    return new RecordingReader(tag, properties);
}

Dictionary Flags(std::initializer_list<std::pair<const char*, bool>> flags) {
    Dictionary d;
    for (const auto& flag : flags) d.SetBooleanValue(flag.first, flag.second);
    return d;
}

// The registries of readers, writers and object types are shared by the whole process. They are
// emptied on both sides of a test, and the two private marks and three recording tags are
// registered anew for each one.
class MarkReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared here as well as in TearDown, since tests of other fixtures in the same program
        // may have left entries behind.
        Reset();
        RegisterMarkReader("inpd:Group", &NewGroupReader);
        RegisterMarkReader("inpd:PathProps", &NewPathReader);
        for (const char* tag : {"T:outer", "T:middle", "T:inner"}) RegisterMarkReader(tag, &NewRecordingReader);
    }
    void TearDown() override {
        Reset();
        // By now the stacks of the test body are gone and each should have taken its readers with
        // it.
        EXPECT_EQ(gLiveReaders, 0);
    }
    // Covers the three registries and the log, but not the post-read steps; the test that uses
    // those clears them itself.
    static void Reset() {
        ClearMarkReaders();
        ClearObjectWriterFactories();
        ClearObjectTypes();
        gEvents.clear();
    }
};

// Copies the pointers in order so that tests can compare and index them. The objects still belong
// to the content.
std::vector<ContentObject*> MarksTestTop(Content& content) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

std::vector<ContentObject*> MarksTestChildren(ContentObject& object) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

// The property has to be there and be true: an object that has it set to false is no guide.
bool MarksTestGuide(ContentObject& object) { return object.Has<bool>(u"IsGuide") && object.GetBool(u"IsGuide"); }

// The nesting of a content as text: groups as (children), leaves as ".".
std::string MarksTestShape(ContentObject& object) {
    // Goes by the Group class, so layers, forms and marked groups all show as parentheses and an
    // empty group as "()". A group with a path and a marked group around another path gives
    // "(.(.))".
    if (dynamic_cast<Group*>(&object) == nullptr) return ".";
    std::string out = "(";
    for (ContentObject* child : MarksTestChildren(object)) out += MarksTestShape(*child);
    return out + ")";
}

// Joins the top-level objects without parentheses of its own, so an empty content gives an empty
// string.
std::string MarksTestShape(Content& content) {
    std::string out;
    for (ContentObject* object : MarksTestTop(content)) out += MarksTestShape(*object);
    return out;
}

}  // namespace mark_readers_test

using namespace mark_readers_test;

TEST_F(MarkReadersTest, RegisteringATagAgainKeepsTheSecondFactory) {
    RegisterMarkReader("X", &NewGroupReader);
    // The later registration replaces the earlier one without an error.
    RegisterMarkReader("X", &NewPathReader);
    std::unique_ptr<MarkReader> reader = GetMarkReader("X", Dictionary());
    EXPECT_NE(dynamic_cast<PathReader*>(reader.get()), nullptr);
    Dictionary span;
    span.SetIntegerValue("MCID", 7);
    span.SetStringValue("Lang", "de");
    // No factory is registered for this tag, so the default reader steps in, and its CreateObject
    // makes a marked group instead of nothing.
    std::unique_ptr<MarkReader> unknown = GetMarkReader("Span", span);
    auto* fallback = dynamic_cast<DefaultMarkReader*>(unknown.get());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetTag(), "Span");
    // The marked group keeps the tag and the property list as read.
    std::unique_ptr<ContentObject> made(unknown->CreateObject());
    auto* marked = dynamic_cast<MarkedGroup*>(made.get());
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->GetTag(), "Span");
    EXPECT_EQ(marked->GetProperties().GetIntegerValue("MCID"), 7);
    EXPECT_EQ(marked->GetProperties().GetStringValue("Lang"), "de");
    // Registering an empty factory is accepted; it throws when a reader is asked for, not before.
    RegisterMarkReader("Empty", MarkReaderFactory());
    EXPECT_THROW(GetMarkReader("Empty", Dictionary()), boost::bad_function_call);
}

TEST_F(MarkReadersTest, TheBasicReaderMakesNothingAndLetsEverythingThrough) {
    Dictionary properties;
    properties.SetIntegerValue("MCID", 4);
    BasicMarkReader reader("Span", properties);
    EXPECT_EQ(reader.GetTag(), "Span");
    EXPECT_EQ(reader.GetProperties().GetIntegerValue("MCID"), 4);
    EXPECT_EQ(reader.CreateObject(), nullptr);
    // Kept in a smart pointer because the basic reader declines the shape and so does not take it
    // over.
    std::unique_ptr<KvelObj::Compound> square(MarksTestSquare());
    EXPECT_EQ(reader.NewPath(square.get()), nullptr);
    EXPECT_EQ(reader.NewText(TextRunArguments()), nullptr);
    Path path;
    EXPECT_TRUE(reader.ApplyTo(path));
    // A path is good enough here: the method takes any content object and the basic reader does
    // not look at it.
    EXPECT_TRUE(reader.ApplyToText(path));
    EXPECT_TRUE(reader.ObjectClosed(path));
    GroupReader groups("inpd:Group", properties);
    std::unique_ptr<ContentObject> group(groups.CreateObject());
    ASSERT_NE(dynamic_cast<Group*>(group.get()), nullptr);
    // The flag matters when writing: a group that came from a mark must not count as a user group,
    // or it would be wrapped in a second mark.
    EXPECT_FALSE(dynamic_cast<Group&>(*group).IsUserGroup());
    PathReader paths("inpd:PathProps", properties);
    // A path mark opens no container. It acts on the paths inside it, which go into whatever group
    // is already open.
    EXPECT_EQ(paths.CreateObject(), nullptr);
}

TEST_F(MarkReadersTest, ASequencesObjectHoldsWhatFollowsUntilItEnds) {
    Content content;
    {
        MarkReaderStack stack(content);
        // Nothing is open yet, so the path goes straight into the content.
        ContentObject* before = stack.AddGeometry(MarksTestSquare());
        stack.Begin("inpd:Group", Dictionary());
        ASSERT_EQ(stack.GetDepth(), 1u);
        Group* group = stack.GetCurrentContainer();
        ASSERT_NE(group, nullptr);
        ContentObject* inside = stack.AddGeometry(MarksTestSquare());
        // An unregistered tag still opens a container, a marked group inside the group.
        stack.Begin("Span", Dictionary());
        Group* marked = stack.GetCurrentContainer();
        EXPECT_NE(dynamic_cast<MarkedGroup*>(marked), nullptr);
        ContentObject* deeper = stack.AddGeometry(MarksTestSquare());
        EXPECT_TRUE(stack.End());
        // Ending a sequence makes the next container outwards the current one again, and null
        // stands for the content itself.
        EXPECT_EQ(stack.GetCurrentContainer(), group);
        EXPECT_TRUE(stack.End());
        EXPECT_EQ(stack.GetCurrentContainer(), nullptr);
        ContentObject* after = stack.AddGeometry(MarksTestSquare());
        EXPECT_EQ(MarksTestTop(content), (std::vector<ContentObject*>{before, group, after}));
        EXPECT_EQ(MarksTestChildren(*group), (std::vector<ContentObject*>{inside, marked}));
        EXPECT_EQ(MarksTestChildren(*marked), std::vector<ContentObject*>{deeper});
        EXPECT_NE(dynamic_cast<Path*>(deeper), nullptr);
        // An end without a begin changes nothing.
        EXPECT_FALSE(stack.End());
        // In order: the path before, the group with its own path and the marked group's path, then
        // the path after.
        EXPECT_EQ(MarksTestShape(content), ".(.(.)).");
    }
    // Counted after the stack is gone, which must not add or remove anything. The six are the
    // group, the marked group and the four paths.
    EXPECT_EQ(content.GetObjectCount(), 6u);
}

TEST_F(MarkReadersTest, ObjectsGoIntoTheFormBeingRead) {
    Content content;
    auto* form = new Form;
    content.AddObject(form);
    // The form is the floor of the stack: it is the current container although no sequence is
    // open, and it does not count towards the depth.
    MarkReaderStack stack(content, form);
    EXPECT_EQ(stack.GetCurrentContainer(), form);
    stack.Begin("inpd:Group", Dictionary());
    stack.AddGeometry(MarksTestSquare());
    // Closes the group but not the form, so the text added next lands beside the group inside the
    // form.
    stack.CloseAll();
    EXPECT_EQ(stack.GetDepth(), 0u);
    stack.AddObject(new Text);
    EXPECT_EQ(MarksTestShape(content), "((.).)");
}

TEST_F(MarkReadersTest, APathIsOfferedFromTheInnermostReaderOutwards) {
    Content content;
    MarkReaderStack stack(content);
    stack.Begin("T:outer", Flags({{"path", true}}));
    stack.Begin("T:middle", Flags({}));
    stack.Begin("T:inner", Flags({}));
    // Drops the three "create" entries logged by Begin.
    gEvents.clear();
    ContentObject* path = stack.AddGeometry(MarksTestSquare());
    EXPECT_EQ(path->GetName(), u"T:outer");
    // Two rounds, both from the inside out. The first asks for a path until a reader makes one,
    // here the outermost; the second starts again at the innermost and shows the finished path to
    // each of them.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"newpath T:inner", "newpath T:middle", "newpath T:outer",
                                                 "apply T:inner", "apply T:middle", "apply T:outer"}));
    // A reader that keeps a path to itself stops the outer ones.
    stack.End();
    // The new inner reader answers both questions itself: it makes the path, so no one else is
    // asked for one, and its false ends the second round before the middle and outer readers.
    stack.Begin("T:inner", Flags({{"apply", false}, {"path", true}}));
    gEvents.clear();
    EXPECT_EQ(stack.AddGeometry(MarksTestSquare())->GetName(), u"T:inner");
    EXPECT_EQ(gEvents, (std::vector<std::string>{"newpath T:inner", "apply T:inner"}));
}

TEST_F(MarkReadersTest, WithoutAReadersPathTheTypesThenAPlainPathAnswer) {
    Content content;
    MarkReaderStack stack(content);
    ContentObject* plain = stack.AddGeometry(MarksTestSquare());
    // Compares the exact class, which a dynamic cast would not do, so a derived path would fail.
    EXPECT_EQ(typeid(*plain), typeid(Path));
    EXPECT_FALSE(IsUpToDate(*plain));
    // With a path type registered, the types get to make the object before the plain fallback, and
    // a path made that way counts as up to date, unlike the first one. The registry takes the type
    // over.
    RegisterObjectType(new PathType);
    // An open reader that makes no path must not keep the types from being asked.
    stack.Begin("T:outer", Flags({}));
    ContentObject* typed = stack.AddGeometry(MarksTestSquare());
    EXPECT_NE(dynamic_cast<Path*>(typed), nullptr);
    EXPECT_TRUE(IsUpToDate(*typed));
}

TEST_F(MarkReadersTest, TextsAreOfferedLikePaths) {
    Content content;
    MarkReaderStack stack(content);
    // Counts how often the fallback runs; it must do so only when no open reader makes a text.
    int plainMade = 0;
    const MarkReaderStack::PlainTextMaker maker = [&](TextRunArguments) -> ContentObject* {
        ++plainMade;
        return new Text;
    };
    stack.Begin("T:outer", Flags({{"applyText", false}}));
    stack.Begin("T:inner", Flags({}));
    gEvents.clear();
    ContentObject* text = stack.AddText(TextRunArguments(), maker);
    EXPECT_EQ(plainMade, 1);
    EXPECT_NE(dynamic_cast<Text*>(text), nullptr);
    // The outer reader's false has no effect to see here, because there is no one further out to
    // keep the text from.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"newtext T:inner", "newtext T:outer", "applytext T:inner",
                                                 "applytext T:outer"}));
    // The names say nothing about the nesting: the middle reader is now the innermost of the
    // three. It makes the text and keeps it, so the others are not asked and the fallback count
    // stays at 1.
    stack.Begin("T:middle", Flags({{"text", true}, {"applyText", false}}));
    gEvents.clear();
    EXPECT_EQ(stack.AddText(TextRunArguments(), maker)->GetName(), u"T:middle");
    EXPECT_EQ(plainMade, 1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"newtext T:middle", "applytext T:middle"}));
    stack.CloseAll();
    // With all readers closed the fallback has to answer, and an empty one throws instead of
    // giving null.
    EXPECT_THROW(stack.AddText(TextRunArguments(), MarkReaderStack::PlainTextMaker()), boost::bad_function_call);
}

TEST_F(MarkReadersTest, AClosedObjectIsShownOutwardsUntilAReaderKeepsIt) {
    Content content;
    {
        MarkReaderStack stack(content);
        stack.Begin("T:outer", Flags({{"group", true}}));
        // Makes no object of its own but refuses closed ones, so it sits between two groups
        // without showing up in the shape.
        stack.Begin("T:middle", Flags({{"closed", false}}));
        stack.Begin("T:inner", Flags({{"group", true}}));
        gEvents.clear();
        stack.End();
        // The reader that made the group is told first, then the ones around it. The middle one
        // keeps the object, so the outer one hears nothing.
        EXPECT_EQ(gEvents, (std::vector<std::string>{"closed T:inner T:inner", "closed T:middle T:inner"}));
        gEvents.clear();
        // A sequence without an object tells no one.
        stack.End();
        EXPECT_TRUE(gEvents.empty());
        // End destroys the reader of the sequence it closes, so after two of them just the outer
        // one is left.
        EXPECT_EQ(gLiveReaders, 1);
        gEvents.clear();
    }
    // Still open at the end of the content: closed there.
    EXPECT_EQ(gEvents, std::vector<std::string>{"closed T:outer T:outer"});
    EXPECT_EQ(gLiveReaders, 0);
    // The outer group with the inner group in it; both are empty and the middle sequence left no
    // trace.
    EXPECT_EQ(MarksTestShape(content), "(())");
}

TEST_F(MarkReadersTest, APathInsideAPathMarkInsideAGroupMarkIsAGuideInAGroup) {
    Content content;
    MarkReaderStack stack(content);
    stack.Begin("T:outer", Flags({{"group", true}}));
    stack.Begin("inpd:PathProps", Flags({{"isGuide", true}}));
    gEvents.clear();
    ContentObject* guide = stack.AddGeometry(MarksTestSquare());
    // The path reader lets the outer reader see it too.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"newpath T:outer", "apply T:outer"}));
    EXPECT_TRUE(MarksTestGuide(*guide));
    stack.End();
    // The mark is closed, so the next path is an ordinary one although the group is still open.
    EXPECT_FALSE(MarksTestGuide(*stack.AddGeometry(MarksTestSquare())));
}

TEST_F(MarkReadersTest, OnlyABooleanTrueMakesAGuide) {
    struct Case {
        const char* what;
        std::function<void(Dictionary&)> fill;
        bool guide;
    };
    // Each of the wrong types holds a value that would count as true if it were converted: 1, 1.0,
    // the text "true", and a dictionary with the right key inside. None of them may make a guide.
    const Case cases[] = {
        {"true", [](Dictionary& d) { d.SetBooleanValue("isGuide", true); }, true},
        {"false", [](Dictionary& d) { d.SetBooleanValue("isGuide", false); }, false},
        {"a number", [](Dictionary& d) { d.SetIntegerValue("isGuide", 1); }, false},
        {"a real", [](Dictionary& d) { d.SetFloatValue("isGuide", 1.0); }, false},
        {"a string", [](Dictionary& d) { d.SetStringValue("isGuide", "true"); }, false},
        {"a dictionary", [](Dictionary& d) { d.CreateDictionaryValue("isGuide").SetBooleanValue("isGuide", true); },
         false},
        {"absent", [](Dictionary&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own content and stack, so that no mark of an earlier row is still
        // open.
        Content content;
        MarkReaderStack stack(content);
        Dictionary properties;
        c.fill(properties);
        stack.Begin("inpd:PathProps", properties);
        EXPECT_EQ(MarksTestGuide(*stack.AddGeometry(MarksTestSquare())), c.guide);
    }
}

TEST_F(MarkReadersTest, FourThousandNestedUnknownSequencesCloseCleanly) {
    Content content;
    {
        MarkReaderStack stack(content);
        // None of these is ended by hand. The stack closes all 4096 when it goes out of scope, and
        // it must cope with that depth.
        for (int i = 0; i < 4096; ++i) stack.Begin("Deep", Dictionary());
        stack.AddGeometry(MarksTestSquare());
        EXPECT_EQ(stack.GetDepth(), 4096u);
    }
    // One marked group for each sequence and the path in the innermost one.
    EXPECT_EQ(content.GetObjectCount(), 4097u);
    ContentObject* at = MarksTestTop(content).at(0);
    int depth = 0;
    // A loop instead of the recursive MarksTestShape, so that the check itself does not use
    // thousands of stack frames.
    while (dynamic_cast<MarkedGroup*>(at) != nullptr) {
        const auto children = MarksTestChildren(*at);
        // A group without a child would make the next access invalid, so this has to stop the
        // test.
        ASSERT_EQ(children.size(), 1u);
        at = children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 4096);
    EXPECT_NE(dynamic_cast<Path*>(at), nullptr);
}

TEST_F(MarkReadersTest, UnbalancedSequencesAgreeWithAModelOfTheNesting) {
    // A fixed seed makes each run take the same steps, so a failing round can be repeated.
    std::mt19937 random(294);
    for (int round = 0; round < 40; ++round) {
        Content content;
        // The model: the text of each open group, innermost last.
        std::vector<std::string> open{""};
        {
            // The stack lives in a block inside the round, so that its destructor has closed the
            // sequences still open before the shapes are compared.
            MarkReaderStack stack(content);
            const int steps = 1 + static_cast<int>(random() % 200);
            for (int step = 0; step < steps; ++step) {
                // Of five equally likely results two begin a sequence, one ends one and two add a
                // path, so the nesting tends to grow and often has open sequences left at the end.
                switch (random() % 5) {
                case 0:
                case 1:
                    // The two tags make different kinds of group, but both appear as parentheses
                    // in the shape, so the model need not remember which one it was.
                    stack.Begin(random() % 2 ? "inpd:Group" : "Span", Dictionary());
                    open.push_back("");
                    break;
                case 2:
                    // As many ends as begins on average: some have no begin.
                    stack.End();
                    // The first entry stands for the content itself and is never popped, which
                    // matches the stack's End when nothing is open. Otherwise the closed text
                    // moves, in parentheses, to the end of the group around it: with ".", ".."
                    // open the result is ".(..)".
                    if (open.size() > 1) {
                        const std::string closed = "(" + open.back() + ")";
                        open.pop_back();
                        open.back() += closed;
                    }
                    break;
                default:
                    stack.AddGeometry(MarksTestSquare(10));
                    open.back() += ".";
                }
                // Checked after each step, so a difference shows up where it arises. The entry for
                // the content does not count as a level.
                ASSERT_EQ(stack.GetDepth(), open.size() - 1);
            }
        }
        // Closes in the model what the stack's destructor closed in the content.
        while (open.size() > 1) {
            const std::string closed = "(" + open.back() + ")";
            open.pop_back();
            open.back() += closed;
        }
        ASSERT_EQ(MarksTestShape(content), open.front()) << "round " << round;
    }
}

TEST_F(MarkReadersTest, WritersAreFoundInRegistrationOrder) {
    AddObjectWriterFactory(&IsGroupMarkCandidate, &NewGroupWriter);
    // The cast is there because MarksTestGuide takes a reference that is not const; it only reads
    // the property.
    AddObjectWriterFactory([](const ContentObject& o) { return MarksTestGuide(const_cast<ContentObject&>(o)); },
                           &NewPathWriter);
    // The true makes a user group, the kind that gets a mark; the plain group differs from it in
    // nothing but that flag.
    Group user(true), plain;
    Layer layer;
    Path guide, path;
    guide.SetBool(u"IsGuide", true);
    // Has the property but set to false, to show that its value counts and not just that it is
    // there.
    path.SetBool(u"IsGuide", false);

    std::unique_ptr<MarkWriter> groupWriter = FindObjectWriter(user);
    ASSERT_NE(groupWriter, nullptr);
    // The writer refers to the object itself, so the object has to outlive it.
    EXPECT_EQ(dynamic_cast<GroupWriter&>(*groupWriter).GetObject(), &user);
    KvelSys::Core::uni16string tag;
    groupWriter->GetTag(tag);
    EXPECT_EQ(tag, u"inpd:Group");
    // No property list, so the mark can be written with BMC; the path writer below needs BDC
    // because it has one.
    EXPECT_FALSE(groupWriter->HasProperties());
    // Null means that the object is written without a mark.
    EXPECT_EQ(FindObjectWriter(plain), nullptr);
    EXPECT_EQ(FindObjectWriter(layer), nullptr);
    EXPECT_FALSE(IsGroupMarkCandidate(layer));
    EXPECT_FALSE(IsGroupMarkCandidate(path));

    std::unique_ptr<MarkWriter> pathWriter = FindObjectWriter(guide);
    ASSERT_NE(pathWriter, nullptr);
    pathWriter->GetTag(tag);
    EXPECT_EQ(tag, u"inpd:PathProps");
    EXPECT_TRUE(pathWriter->HasProperties());
    EXPECT_EQ(FindObjectWriter(path), nullptr);

    // A group made by the make-group command is wrapped; read back it is a
    // plain group, not wrapped again.
    Content content;
    MarkReaderStack stack(content);
    stack.Begin("inpd:Group", Dictionary());
    Group* read = stack.GetCurrentContainer();
    stack.End();
    EXPECT_EQ(FindObjectWriter(*read), nullptr);

    // Predicates are asked in the order they were added. The plain group is turned down by the
    // first two and so reaches the empty one, which throws; the user group would have been taken
    // before that.
    AddObjectWriterFactory(ObjectWriterPredicate(), &NewGroupWriter);
    EXPECT_THROW(FindObjectWriter(plain), boost::bad_function_call);
    // Cleared so that the empty predicate is gone and the next throw comes from the empty factory,
    // after its predicate has accepted the group.
    ClearObjectWriterFactories();
    AddObjectWriterFactory(&IsGroupMarkCandidate, ObjectWriterFactory());
    EXPECT_THROW(FindObjectWriter(user), boost::bad_function_call);
}

TEST_F(MarkReadersTest, PostReadStepsRunInOrderWhileTheContentCountsAsParsed) {
    // The fixture's Reset does not touch the post-read steps, so this test clears them before it
    // starts and again at its end.
    ClearPostReadSteps();
    std::vector<std::string> ran;
    // Adding a step returns its position, counted from 0.
    EXPECT_EQ(AddPostReadStep([&](Visitable&, KvelSys::StatusReporting*) { ran.push_back("first"); }), 0u);
    EXPECT_EQ(AddPostReadStep([&](Visitable& v, KvelSys::StatusReporting*) {
                  // Records the state during the run, since outside of it the content does not
                  // count as being parsed.
                  ran.push_back(dynamic_cast<Content&>(v).IsBeingParsed() ? "parsed" : "edited");
              }),
              1u);
    EXPECT_EQ(PostReadStepCount(), 2u);
    Content content;
    RunPostReadSteps(content, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "parsed"}));
    EXPECT_FALSE(content.IsBeingParsed());
    AddPostReadStep(PostReadStep());
    // The two good steps run again and then the empty one throws. The parsed state has to be taken
    // back on this way out too, or later edits would pass for reading.
    EXPECT_THROW(RunPostReadSteps(content, nullptr), boost::bad_function_call);
    EXPECT_FALSE(content.IsBeingParsed());
    // The steps hold references to the local list above, so they must not stay registered after
    // the test.
    ClearPostReadSteps();
}

namespace mark_readers_test {

// Walks an engine content as a content reader does: each marked container
// a sequence, each path a square of its own.
void MarksTestReadEngine(GOContent& engine, MarkReaderStack& stack, std::vector<Dictionary>& seen) {
    // Recurses into each marked container between its Begin and End, so the stack sees the nesting
    // of the page. The lists are recorded before going inside, which puts an outer mark ahead of
    // the ones it holds.
    for (int32_t i = 0; i < engine.GetCount(); ++i) {
        GOContentObject* object = engine.GetAt(i);
        if (auto* container = dynamic_cast<GOMarkedContainer*>(object)) {
            const Dictionary properties = MarkPropertiesOf(*container);
            seen.push_back(properties);
            stack.Begin(container->GetTag().CString(), properties);
            // A marked container may have no content; its sequence is still begun and ended.
            if (GOContent* inner = container->GetContent()) MarksTestReadEngine(*inner, stack, seen);
            stack.End();
        } else if (dynamic_cast<GOPath*>(object) != nullptr) {
            stack.AddGeometry(MarksTestSquare());
        }
    }
}

}  // namespace mark_readers_test

TEST_F(MarkReadersTest, PropertyListsOfEngineMarksReachTheReadersResolved) {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        // The block makes sure that the page and the document are gone before the engine is
        // terminated.
        ovtest::ScratchDir scratch;
        const std::string path = scratch.File("marks.pdf");
        // Four marks: a group without a list, a guide with an inline list, a Span whose list is
        // found by its name in the page's resources, and a path mark whose flag is a number.
        const std::string painting =
            "/inpd:Group BMC /inpd:PathProps <</isGuide true>> BDC 0 0 10 10 re f EMC EMC "
            "/Span /P0 BDC 0 0 5 5 re f EMC /inpd:PathProps <</isGuide 1>> BDC 0 0 1 1 re f EMC";
        {
            std::ofstream out(path, std::ios::binary);
            out << ovtest::PdfOfBodies(
                {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R"
                 "/Resources<</Properties<</P0 5 0 R/P1 6 0 R>>>>>>",
                 "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
                 "<</MCID 3/Lang(de)>>", "<</Length 1>>stream\nx\nendstream"});
        }
        Document document{KvelSys::FileSpec(path), OpenOptions()};
        // Held for as long as the engine content is used, as that pointer is taken from the page.
        GSharedObject<GOPage> page = document.GetPdfDocument()->GetDocument()->GetPage(0);
        GOContent* engine = page->GetContent();
        ASSERT_NE(engine, nullptr);
        Content content;
        std::vector<Dictionary> seen;
        {
            MarkReaderStack stack(content);
            MarksTestReadEngine(*engine, stack, seen);
        }
        std::vector<ContentObject*> top = MarksTestTop(content);
        // Path marks add no parentheses: the guide sits directly in the group, and the last path
        // is at the top level. The checks below index these objects, so a wrong shape has to stop
        // the test.
        ASSERT_EQ(MarksTestShape(content), "(.)(.).");
        ASSERT_EQ(seen.size(), 4u);
        // A mark written with BMC has no list and is read as an empty one, not left out.
        EXPECT_TRUE(seen[0].empty());
        EXPECT_TRUE(seen[1].GetBooleanValue("isGuide"));
        // The name P0 has been followed to the object behind it; the reader sees its entries and
        // not the name.
        EXPECT_EQ(seen[2].GetIntegerValue("MCID"), 3);
        EXPECT_EQ(seen[2].GetStringValue("Lang"), "de");
        // Arrives as the number it was written as, which is why the third object is no guide
        // further down.
        EXPECT_EQ(seen[3].GetIntegerValue("isGuide"), 1);
        EXPECT_FALSE(dynamic_cast<Group&>(*top[0]).IsUserGroup());
        EXPECT_TRUE(MarksTestGuide(*MarksTestChildren(*top[0]).at(0)));
        EXPECT_NE(dynamic_cast<MarkedGroup*>(top[1]), nullptr);
        EXPECT_FALSE(MarksTestGuide(*top[2]));

        // Without a list, or with one that is no dictionary, a mark has an
        // empty one.
        GOMark bare(GBuffer("Span"));
        EXPECT_TRUE(MarkPropertiesOf(bare).empty());
        GOMark named(GBuffer("Span"));
        // A number where a dictionary belongs: the result is an empty list and not an exception.
        named.SetProperties(GANumber(document.GetPdfDocument()->GetDocument()->GetGADoc(), 3.0, kGAInline));
        EXPECT_TRUE(MarkPropertiesOf(named).empty());
        GADict inlineList(document.GetPdfDocument()->GetDocument()->GetGADoc(), kGAInline);
        inlineList.Put(GName("isGuide"), GABool(document.GetPdfDocument()->GetDocument()->GetGADoc(), true, kGAInline));
        GOMark listed(GBuffer("inpd:PathProps"));
        listed.SetProperties(inlineList);
        EXPECT_TRUE(MarkPropertiesOf(listed).GetBooleanValue("isGuide"));

        // The path writer's list is read back as a guide's, in an inline
        // list and in the file-backed one the content writer hands it.
        for (const int32_t family : {kGAInline, kGADirect}) {
            SCOPED_TRACE(family);
            GADict written(document.GetPdfDocument()->GetDocument()->GetGADoc(), family);
            PathWriter().WriteProperties(written);
            GOMark rewritten(GBuffer("inpd:PathProps"));
            rewritten.SetProperties(written);
            // The flag is the one entry the path writer puts in.
            EXPECT_EQ(written.GetCount(), 1);
            Content again;
            MarkReaderStack stack(again);
            stack.Begin("inpd:PathProps", MarkPropertiesOf(rewritten));
            EXPECT_TRUE(MarksTestGuide(*stack.AddGeometry(MarksTestSquare())));
        }
    }
    // After the block above, so no document is open any more.
    GOTerminate();
}

namespace mark_readers_test {

// A stand-in for the glue's reader: marked containers as sequences, paths
// as squares of their own, shadings as infinite boxes.
void MarksTestReadPaintings(GOContent& engine, MarkReaderStack& stack, int depth) {
    // Both marked and plain containers add a level, counted from 0 at the page. The exception is
    // not a GException, so the corpus test does not pass over it as a page that cannot be read.
    if (depth > GOMarkedContainer::kMaxWalkDepth) throw std::length_error("marked content nested too deeply");
    for (int32_t i = 0; i < engine.GetCount(); ++i) {
        GOContentObject* object = engine.GetAt(i);
        if (auto* container = dynamic_cast<GOMarkedContainer*>(object)) {
            // Begin and End surround the walk into the container, so paths inside reach the stack
            // while the mark is open.
            stack.Begin(container->GetTag().CString(), MarkPropertiesOf(*container));
            if (GOContent* inner = container->GetContent()) MarksTestReadPaintings(*inner, stack, depth + 1);
            stack.End();
        } else if (dynamic_cast<GOPath*>(object) != nullptr) {
            stack.AddGeometry(MarksTestSquare());
        } else if (dynamic_cast<GOShading*>(object) != nullptr) {
            std::unique_ptr<Path> box(MakeInfiniteBoxPath());
            KvelObj::CompoundIterator compound = box->CompoundsBegin(1, 1.0);
            // The stack takes over the geometry it gets, while the box path is freed at the end of
            // this branch, so it gets a copy of the box's shape.
            ContentObject* area = stack.AddGeometry((*compound)->Clone());
            // AddGeometry makes an ordinary path, which becomes a shading area only through this
            // flag.
            SetInfiniteBox(*area, true);
        } else if (auto* container = dynamic_cast<GOContainer*>(object)) {
            // A container without a mark opens no sequence, so its paths go into the group that is
            // already open.
            if (GOContent* inner = container->GetContent()) MarksTestReadPaintings(*inner, stack, depth + 1);
        }
    }
}

// Adds up the leaves of the tree. A leaf that is not a path, such as a text, counts 0; a shading
// area is a path with a flag and counts 1.
int MarksTestCountPaths(ContentObject& object) {
    if (dynamic_cast<Group*>(&object) == nullptr) return dynamic_cast<Path*>(&object) != nullptr ? 1 : 0;
    int count = 0;
    for (ContentObject* child : MarksTestChildren(object)) count += MarksTestCountPaths(*child);
    return count;
}

}  // namespace mark_readers_test

TEST_F(MarkReadersTest, CorpusPagesReadAsManyPathsAsTheyPaint) {
    if (ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
    RegisterObjectType(new PathType);
    // SetUp has registered these two already; doing it again replaces each factory with the same
    // one.
    RegisterMarkReader("inpd:Group", &NewGroupReader);
    RegisterMarkReader("inpd:PathProps", &NewPathReader);
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    // The script counts the painted paths without the engine, so the two numbers compared below
    // come from separate readers.
    std::vector<std::string> command{"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Core/Tests/count_painted_paths.py")};
    // The output is read back field by field with blanks as separators, so a file name with a
    // blank would shift the columns.
    for (const std::string& file : ovtest::CorpusPdfFiles())
        if (file.find_first_of(" \t\n") == std::string::npos) command.push_back(file);
    std::string counts;
    ASSERT_EQ(ovtest::RunToolCapture(command, counts), 0);
    int pages = 0, paths = 0;
    std::istringstream lines(counts);
    std::string file, opened;
    std::unique_ptr<Document> document;
    int32_t index = 0, painted = 0, clipOnly = 0, forms = 0;
    // One line for each page: file, page index, painted paths, paths that only clip, and forms.
    // The loop ends at the end of the output or at the first line that does not fit.
    while (lines >> file >> index >> painted >> clipOnly >> forms) {
        // Only pages with a form count of zero are compared.
        if (forms != 0) continue;
        // Opens a document once and keeps it for the lines of the same file that follow.
        if (file != opened) {
            opened = file;
            // Closes the old document before the next one is opened, so there is never more than
            // one open.
            document.reset();
            document = clip_conversion_test::OpenCorpusDocument(file);
        }
        // The name is already noted as opened, so the other pages of a file that failed are passed
        // over without trying again.
        if (!document) continue;
        GODocument* engine = document->GetPdfDocument()->GetDocument();
        // The index counts from 0, so one equal to the page count is already past the end.
        if (index >= engine->GetPageCount()) continue;
        Content content;
        try {
            GSharedObject<GOPage> page = engine->GetPage(index);
            GOContent* engineContent = page ? page->GetContent() : nullptr;
            // A page the engine reported problems with may be missing objects, and its count could
            // not be held against the script's.
            if (engineContent == nullptr || engineContent->GetProblemCodeCount() != 0) continue;
            // Lives inside the try block, so its sequences are closed before the paths are
            // counted, and on an exception as well.
            MarkReaderStack stack(content);
            MarksTestReadPaintings(*engineContent, stack, 0);
        } catch (const GException&) {
            // The content of this round was filled only in part and is dropped with it.
            continue;
        }
        int read = 0;
        for (ContentObject* object : MarksTestTop(content)) read += MarksTestCountPaths(*object);
        // The number of clip-only paths is not compared; it is in the message to help explain a
        // difference.
        EXPECT_EQ(read, painted) << file << " page " << index << " (" << clipOnly << " only clip)";
        ++pages;
        paths += read;
    }
    // The document is declared outside the loop and would outlive the engine if it were not closed
    // here.
    document.reset();
    GOTerminate();
    // Keeps the test from passing when every page was skipped.
    EXPECT_GT(pages, 0);
    std::printf("pages compared: %d, paths read: %d\n", pages, paths);
}

namespace mark_readers_test {

// Position and size are in thousandths of the unit written to the page, so 10000 becomes 10 there.
KvelObj::Compound* MarksTestBox(int32_t x, int32_t y, int32_t size) { return group_test::GroupSquare(x, y, size); }

// The tree with its kinds: P a path, G a guide, I a shading area; {} a user
// group, () another group, [] a marked group.
std::string MarksTestKinds(ContentObject& object) {
    // Asked before the Group test, because a marked group is a group too and would otherwise come
    // out in round brackets.
    if (auto* marked = dynamic_cast<MarkedGroup*>(&object)) {
        std::string out = "[";
        for (ContentObject* child : MarksTestChildren(*marked)) out += MarksTestKinds(*child);
        return out + "]";
    }
    if (auto* group = dynamic_cast<Group*>(&object)) {
        std::string out = group->IsUserGroup() ? "{" : "(";
        for (ContentObject* child : MarksTestChildren(*group)) out += MarksTestKinds(*child);
        return out + (group->IsUserGroup() ? "}" : ")");
    }
    // A shading area is a path as well, so its flag is looked at first. Whatever is neither an
    // area nor a guide gives P.
    if (IsInfiniteBox(object)) return "I";
    return MarksTestGuide(object) ? "G" : "P";
}

std::string MarksTestKinds(Content& content) {
    std::string out;
    for (ContentObject* object : MarksTestTop(content)) out += MarksTestKinds(*object);
    return out;
}

// A stand-in for the glue's writer: each object inside the sequence its
// mark writer names, marked groups under their tag.
void MarksTestWrite(ContentObject& object, GADoc& engine, std::ostream& out) {
    // The writer decides about the outer mark and is kept to the end, where it tells whether a
    // closing EMC is due.
    std::unique_ptr<MarkWriter> writer = FindObjectWriter(object);
    if (writer) {
        KvelSys::Core::uni16string tag;
        writer->GetTag(tag);
        out << '/' << Uni16ToAnsi(tag) << ' ';
        if (writer->HasProperties()) {
            // An inline dictionary that the writer fills in; it is then converted and printed as
            // text between the tag and BDC.
            GADict properties(engine, kGAInline);
            writer->WriteProperties(properties);
            out << ConvertPdfDictionary(properties) << " BDC\n";
        } else {
            out << "BMC\n";
        }
    }
    // Marked groups get the fixed tag Span and no list. This comes after the writer's mark, so it
    // lies inside it.
    if (dynamic_cast<MarkedGroup*>(&object) != nullptr) out << "/Span BMC\n";
    if (dynamic_cast<Group*>(&object) != nullptr) {
        for (ContentObject* child : MarksTestChildren(object)) MarksTestWrite(*child, engine, out);
    } else if (IsInfiniteBox(object)) {
        // Sh0 has to match the name in the resources of MarksTestPdf. The test comes before the
        // one for paths, as an area would pass that too.
        out << "/Sh0 sh\n";
    } else if (auto* path = dynamic_cast<Path*>(&object)) {
        for (auto outline = path->OutlinesBegin(), end = path->OutlinesEnd(); outline != end; ++outline) {
            bool first = true;
            for (auto segment = KvelObj::SegmentIterator::begin(*outline); !segment.AtEnd(); ++segment) {
                // The start point is written once for each outline; after that every segment adds
                // its end point.
                if (first) out << segment->p0.x / 1000.0 << ' ' << segment->p0.y / 1000.0 << " m ";
                // The segments are written as straight lines from end point to end point, which is
                // enough for the squares used here. Dividing by 1000 turns 61234 into 61.234.
                out << segment->p3.x / 1000.0 << ' ' << segment->p3.y / 1000.0 << " l ";
                first = false;
            }
            out << "h ";
        }
        // A single fill for all outlines, so that the object comes back as one path and not as
        // several.
        out << "f\n";
    }
    // Closed in the reverse order of opening, the Span first and the writer's mark after it.
    if (dynamic_cast<MarkedGroup*>(&object) != nullptr) out << "EMC\n";
    if (writer) out << "EMC\n";
}

// The glue's reading as far as these marks go, with the geometry of paths.
void MarksTestReadBack(GOContent& engine, MarkReaderStack& stack) {
    for (int32_t i = 0; i < engine.GetCount(); ++i) {
        GOContentObject* object = engine.GetAt(i);
        if (auto* container = dynamic_cast<GOMarkedContainer*>(object)) {
            stack.Begin(container->GetTag().CString(), MarkPropertiesOf(*container));
            if (GOContent* inner = container->GetContent()) MarksTestReadBack(*inner, stack);
            stack.End();
        } else if (auto* path = dynamic_cast<GOPath*>(object)) {
            // The default transformation leaves the position alone. The real geometry is needed
            // here, unlike in the walks above, because the bounding boxes are compared afterwards.
            stack.AddGeometry(ToEditorCompound(*path, KvelObj::Transformation()));
        } else if (dynamic_cast<GOShading*>(object) != nullptr) {
            std::unique_ptr<Path> box(MakeInfiniteBoxPath());
            // The box is flagged after it was added, and the shape is a copy because the box path
            // itself ends with this branch.
            SetInfiniteBox(*stack.AddGeometry((*box->CompoundsBegin(1, 1.0))->Clone()), true);
        }
    }
}

// A file of five objects with one page. The painting is object 4, with its length worked out from
// the text, and object 5 is the shading that the page's resources call Sh0.
std::string MarksTestPdf(const std::string& painting) {
    return ovtest::PdfOfBodies(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R/Resources<</Shading<</Sh0 5 0 R>>>>>>",
         "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
         "<</ShadingType 2/ColorSpace/DeviceGray/Coords[0 0 200 0]"
         "/Function<</FunctionType 2/Domain[0 1]/C0[0]/C1[1]/N 1>>>>"});
}

}  // namespace mark_readers_test

TEST_F(MarkReadersTest, UserGroupsGuidesAndShadingAreasComeBackFromAFile) {
    AddObjectWriterFactory(&IsGroupMarkCandidate, &NewGroupWriter);
    AddObjectWriterFactory([](const ContentObject& o) { return MarksTestGuide(const_cast<ContentObject&>(o)); },
                           &NewPathWriter);
    RegisterObjectType(new PathType);
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    {
        ovtest::ScratchDir scratch;
        // A page without painting. Its document is opened only to lend its engine document to the
        // dictionaries that the writing makes.
        const std::string blank = scratch.File("blank.pdf");
        {
            std::ofstream out(blank, std::ios::binary);
            out << MarksTestPdf("");
        }
        Document scratchDocument{KvelSys::FileSpec(blank), OpenOptions()};
        // A reference into the scratch document, which therefore has to stay open while
        // MarksTestWrite runs.
        GADoc& engine = scratchDocument.GetPdfDocument()->GetDocument()->GetGADoc();

        Content model;
        model.AddObject(new Path(MarksTestBox(10000, 10000, 20000)));
        // The flag makes it a user group, so the group writer will take it and wrap it in a mark.
        auto* user = new Group(true);
        model.AddObject(user);
        user->AddObject(new Path(MarksTestBox(40000, 10000, 5000)));
        auto* guide = new Path(MarksTestBox(0, 100000, 150000));
        guide->SetBool(u"IsGuide", true);
        user->AddObject(guide);
        auto* marked = new MarkedGroup;
        model.AddObject(marked);
        marked->AddObject(new Path(MarksTestBox(60000, 60000, 1234)));
        Path* area = MakeInfiniteBoxPath();
        SetInfiniteBox(*area, true);
        model.AddObject(area);
        // Confirms the starting point: a path, a user group with a path and a guide, a marked
        // group with a path, and a shading area.
        ASSERT_EQ(MarksTestKinds(model), "P{PG}[P]I");

        std::ostringstream painting;
        for (ContentObject* object : MarksTestTop(model)) MarksTestWrite(*object, engine, painting);
        const std::string file = scratch.File("marks.pdf");
        {
            // Closed by the end of the block, so that the tools below and the engine find the
            // complete file.
            std::ofstream out(file, std::ios::binary);
            out << MarksTestPdf(painting.str());
        }
        std::string checked;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", file}, checked), 0) << checked;
        std::string tags;
        // Looks at the file without the engine and counts the group marks and the path marks whose
        // flag is a true boolean. It shows that the marks are really in the page, which reading
        // back alone would not.
        ASSERT_EQ(ovtest::RunToolCapture(
                      {"/usr/bin/python3", "-c",
                       "import sys, pikepdf\n"
                       "pdf = pikepdf.open(sys.argv[1])\n"
                       "groups = guides = 0\n"
                       "for operands, op in pikepdf.parse_content_stream(pdf.pages[0]):\n"
                       "    if str(op) == 'BMC' and str(operands[0]) == '/inpd:Group': groups += 1\n"
                       "    if str(op) == 'BDC' and str(operands[0]) == '/inpd:PathProps' and "
                       "operands[1].get('/isGuide') is True: guides += 1\n"
                       "print(groups, guides)\n",
                       file},
                      tags),
                  0);
        // One user group and one guide in the model, so one of each.
        EXPECT_EQ(tags, "1 1\n");

        Document document{KvelSys::FileSpec(file), OpenOptions()};
        GSharedObject<GOPage> page = document.GetPdfDocument()->GetDocument()->GetPage(0);
        ASSERT_NE(page->GetContent(), nullptr);
        Content read;
        {
            MarkReaderStack stack(read);
            MarksTestReadBack(*page->GetContent(), stack);
        }
        // The user group comes back as a group that is not wrapped again.
        EXPECT_EQ(MarksTestKinds(read), "P(PG)[P]I");
        const std::vector<ContentObject*> before = MarksTestTop(model), after = MarksTestTop(read);
        // The lines below index both lists by the same positions.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(FindObjectWriter(*after[1]), nullptr);
        // Allows a difference of one unit, a thousandth of what the page is written in, for the
        // way through decimal numbers and back. All four values of the box have to agree within
        // that.
        const auto near = [](ContentObject& a, ContentObject& b) {
            const KvelObj::Rectangle x = a.GetBoundingBox(1, 1.0), y = b.GetBoundingBox(1, 1.0);
            return std::abs(x.x - y.x) <= 1 && std::abs(x.y - y.y) <= 1 && std::abs(x.width - y.width) <= 1 &&
                   std::abs(x.height - y.height) <= 1;
        };
        EXPECT_TRUE(near(*before[0], *after[0]));
        // The path and the guide inside the group, in the order in which they were added.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(near(*MarksTestChildren(*before[1]).at(i), *MarksTestChildren(*after[1]).at(i))) << i;
        EXPECT_TRUE(near(*MarksTestChildren(*before[2]).at(0), *MarksTestChildren(*after[2]).at(0)));
    }
    // Both documents were closed with the block above.
    GOTerminate();
}
