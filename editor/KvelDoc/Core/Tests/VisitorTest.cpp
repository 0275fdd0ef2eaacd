// The begin and end visits of the document model's classes: forwarding to
// the base class's visit, walk order, pruning, classes of other modules and
// visitors made of callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/function.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace {

// A class of the table holding children that it accepts in order.
template <typename Base>
class WithChildren : public Base {
public:
    // The order of this vector is the order of the walk, so the expected logs in the tests below
    // depend on how each test fills it.
    void AcceptChildren(VisitorBase& visitor) override {
        for (Visitable* child : children) child->Accept(visitor);
    }
    // Raw pointers that own nothing: the test keeps every child alive, on its stack or in a list
    // of its own, until the last walk is over.
    std::vector<Visitable*> children;
};

// The 19 classes, each with the names of the visits that see it, most
// specific first, as the forwarding table gives them.
struct ClassCase {
    const char* name;
    // The forwarding test only asks whether a slot's name is in here, so the order of the names is
    // for the reader and isn't checked.
    std::vector<std::string> chain;
    // Yields a new object owned through a Visitable pointer, which needs a virtual destructor in
    // Visitable to destroy the whole object.
    std::function<std::unique_ptr<Visitable>()> make;
};

// Turns a type into a run-time factory, so that classes can be rows of a table. T must be default
// constructible.
template <typename T>
std::function<std::unique_ptr<Visitable>()> Maker() {
    return [] { return std::unique_ptr<Visitable>(new T); };
}

const std::vector<std::string> kObjectChain = {"Selectable", "ContentObject"};

// Takes the head by value and appends to that copy, so shared tails such as blendable stay
// unchanged. Chain({"Group"}, blendable) gives Group, Blendable, Clippable, Transformable,
// Selectable and ContentObject.
std::vector<std::string> Chain(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

const std::vector<ClassCase>& Classes() {
    // The static chains are built on the first call, from top to bottom: blendable has to come
    // before strokable and group, which copy it.
    static const std::vector<std::string> blendable =
        Chain({"Blendable", "Clippable", "Transformable"}, kObjectChain);
    static const std::vector<std::string> strokable = Chain({"Strokable", "Fillable"}, blendable);
    static const std::vector<std::string> group = Chain({"Group"}, blendable);
    // Names must be spelled as in Slots(). A misspelled one in a chain matches no slot, so the
    // test would expect 0 where the visitor counts 1.
    static const std::vector<ClassCase> classes = {
        {"Form", Chain({"Form"}, group), Maker<Form>()},
        {"Layer", Chain({"Layer"}, group), Maker<Layer>()},
        {"MarkedGroup", Chain({"MarkedGroup"}, group), Maker<MarkedGroup>()},
        {"Group", group, Maker<Group>()},
        {"Text", Chain({"Text"}, strokable), Maker<Text>()},
        {"Path", Chain({"Path", "Shape"}, strokable), Maker<Path>()},
        {"Shape", Chain({"Shape"}, strokable), Maker<Shape>()},
        {"Strokable", strokable, Maker<Strokable>()},
        {"Fillable", Chain({"Fillable"}, blendable), Maker<Fillable>()},
        {"Blendable", blendable, Maker<Blendable>()},
        {"Clippable", Chain({"Clippable", "Transformable"}, kObjectChain), Maker<Clippable>()},
        {"Transformable", Chain({"Transformable"}, kObjectChain), Maker<Transformable>()},
        {"Selectable", kObjectChain, Maker<Selectable>()},
        {"ContentObject", {"ContentObject"}, Maker<ContentObject>()},
        {"FormContent", {"FormContent", "Content"}, Maker<FormContent>()},
        {"PageContent", {"PageContent", "Content"}, Maker<PageContent>()},
        {"Content", {"Content"}, Maker<Content>()},
        {"Page", {"Page"}, Maker<Page>()},
        {"Document", {"Document"}, Maker<Document>()},
    };
    return classes;
}

// Overrides the begin visit of S and nothing else, recording what it sees.
template <typename S>
class OnlyBegin : public VisitSlots<S>::Override {
public:
    int seen = 0;

protected:
    // Returns true so that a walk goes on into the children, which lets the walk tests below count
    // whole trees with this class.
    bool Begin(S&) override {
        ++seen;
        return true;
    }
};

using SlotProbe = std::function<int(Visitable&)>;

// Wraps the visitor for one slot in a plain function, so that every class can be paired with every
// slot in a loop instead of in a type list.
template <typename S>
SlotProbe Probe() {
    return [](Visitable& object) {
        // A fresh visitor for each call keeps the count of one object from adding to the next.
        OnlyBegin<S> visitor;
        object.Accept(visitor);
        return visitor.seen;
    };
}

// Keyed by the names used in the chains. A name entered twice would be dropped silently by the
// map, which the size check in the test would show.
const std::map<std::string, SlotProbe>& Slots() {
    static const std::map<std::string, SlotProbe> slots = {
        {"Form", Probe<Form>()},
        {"Layer", Probe<Layer>()},
        {"MarkedGroup", Probe<MarkedGroup>()},
        {"Group", Probe<Group>()},
        {"Text", Probe<Text>()},
        {"Path", Probe<Path>()},
        {"Shape", Probe<Shape>()},
        {"Strokable", Probe<Strokable>()},
        {"Fillable", Probe<Fillable>()},
        {"Blendable", Probe<Blendable>()},
        {"Clippable", Probe<Clippable>()},
        {"Transformable", Probe<Transformable>()},
        {"Selectable", Probe<Selectable>()},
        {"ContentObject", Probe<ContentObject>()},
        {"FormContent", Probe<FormContent>()},
        {"PageContent", Probe<PageContent>()},
        {"Content", Probe<Content>()},
        {"Page", Probe<Page>()},
        {"Document", Probe<Document>()},
    };
    return slots;
}

// Tries all 19 by 19 pairs, 361 in total. A Path with only the Strokable slot overridden must
// count 1, and with only the Group slot 0. Comparing with exactly 1 also catches an object that
// reaches the same slot twice.
TEST(VisitorTest, TheOneOverriddenSlotSeesEveryClassBelowIt) {
    // Asserted before the loop, since a row lost from either table would otherwise only mean fewer
    // pairs tried.
    ASSERT_EQ(Classes().size(), 19u);
    ASSERT_EQ(Slots().size(), 19u);
    for (const ClassCase& object : Classes()) {
        const std::unique_ptr<Visitable> instance = object.make();
        for (const auto& slot : Slots()) {
            const bool inChain =
                std::find(object.chain.begin(), object.chain.end(), slot.first) != object.chain.end();
            EXPECT_EQ(slot.second(*instance), inChain ? 1 : 0) << object.name << " with only Visit" << slot.first;
        }
    }
}

// Records the visits it overrides by the object's name.
class Recorder : public VisitorBase {
public:
    std::vector<std::string> log;
    // Name of the object whose children are skipped. Left empty, it matches none of the named
    // objects in the test below.
    std::string pruned;

    // This is the last slot in the chains of groups, layers, texts and paths, so one override sees
    // them all. The entry is logged before the answer, so a pruned object still shows its begin.
    bool VisitContentObject(ContentObject& object) override {
        log.push_back("+" + Name(object));
        return Name(object) != pruned;
    }
    void LeaveContentObject(ContentObject& object) override { log.push_back("-" + Name(object)); }

    // Static, so that callbacks without a Recorder can use it too, as the SimpleVisitor test does.
    static std::string Name(const Scriptable& object) { return ::Uni16ToAnsi(object.GetName()); }
};

// Hands back the same object, not a copy, so its address can go straight into a child list while
// it is being named.
template <typename T>
T& Named(T& object, const char* name) {
    object.SetName(::AnsiStringToUni16(name));
    return object;
}

// The tree is G with the children p1, L and p2, and L holds t. Pruning at L must remove only "+t"
// and "-t": L's own end and its sibling p2 stay in the log.
TEST(VisitorTest, BeginsInPreOrderEndsInPostOrderAndFalsePrunesButEnds) {
    WithChildren<Group> group;
    Path first, last;
    Text text;
    WithChildren<Layer> layer;
    layer.children = {&Named(text, "t")};
    group.children = {&Named(first, "p1"), &Named(layer, "L"), &Named(last, "p2")};
    Named(group, "G");

    Recorder walk;
    group.Accept(walk);
    EXPECT_EQ(walk.log, (std::vector<std::string>{"+G", "+p1", "-p1", "+L", "+t", "-t", "-L", "+p2", "-p2", "-G"}));

    // A second recorder, so the log of the full walk isn't carried into the pruned one.
    Recorder prune;
    prune.pruned = "L";
    group.Accept(prune);
    EXPECT_EQ(prune.log, (std::vector<std::string>{"+G", "+p1", "-p1", "+L", "-L", "+p2", "-p2", "-G"}));
}

// A visitor of two slots sees each object in the more specific one; the
// end visits forward like the begin visits.
class FillableAndGroup : public VisitorBase {
public:
    std::vector<std::string> log;
    bool VisitFillable(Fillable&) override { return Note("Fillable"); }
    bool VisitGroup(Group&) override { return Note("Group"); }
    // The end overrides sit on other slots than the begin ones, to show that each direction
    // forwards by itself. A path begins in Fillable and ends in Strokable; a group begins in Group
    // and ends in Blendable.
    void LeaveStrokable(Strokable&) override { log.push_back("~Strokable"); }
    void LeaveBlendable(Blendable&) override { log.push_back("~Blendable"); }

private:
    bool Note(const char* slot) {
        log.push_back(slot);
        return true;
    }
};

// Classes of another module: a caret without visits of its own, and a box
// shape that offers itself through Visitor<BoxShape>.
class Caret : public Strokable {};

class BoxShape : public Shape {
public:
    // Accept has to be overridden for the visitor to be asked for Visitor<BoxShape>. A visitor
    // without it sees the box through the slots of Shape, the second template argument.
    void Accept(VisitorBase& visitor) override { AcceptExtension<BoxShape, Shape>(*this, visitor); }
};

// Each of the five objects must add exactly one begin and one end, which makes ten entries. A path
// stops at "~Strokable" and doesn't go on to "~Blendable", because an override ends the forwarding
// unless it calls its base.
TEST(VisitorTest, MostSpecificOverriddenSlotAndClassesOfOtherModules) {
    Path path;
    Layer layer;
    Caret caret;
    BoxShape box;
    Group group;
    FillableAndGroup visitor;
    for (Visitable* object : std::vector<Visitable*>{&path, &layer, &caret, &box, &group}) object->Accept(visitor);
    EXPECT_EQ(visitor.log, (std::vector<std::string>{"Fillable", "~Strokable", "Group", "~Blendable", "Fillable",
                                                     "~Strokable", "Fillable", "~Strokable", "Group", "~Blendable"}));

    // Only VisitStrokable: paths, shapes, texts and a strokable of another
    // module, not groups.
    Text text;
    Shape shape;
    OnlyBegin<Strokable> strokables;
    for (Visitable* object : std::vector<Visitable*>{&path, &shape, &text, &caret, &box, &group, &layer})
        object->Accept(strokables);
    // Path, shape, text, caret and box count; the group and the layer have no Strokable in their
    // chains.
    EXPECT_EQ(strokables.seen, 5);
}

// Sees a box shape as itself, and also overrides the slots a box would
// otherwise reach.
class BoxVisitor : public VisitorBase, public Visitor<BoxShape> {
public:
    std::vector<std::string> log;
    // Returning false prunes here as it does in the built-in slots, and EndVisit is still expected
    // after it.
    bool Visit(BoxShape&) override {
        log.push_back("box");
        return false;
    }
    void EndVisit(BoxShape&) override { log.push_back("~box"); }
    bool VisitShape(Shape&) override {
        log.push_back("shape");
        return true;
    }
    bool VisitContentObject(ContentObject&) override {
        log.push_back("object");
        return true;
    }
    void LeaveContentObject(ContentObject&) override { log.push_back("~object"); }
};

// The box must log neither "shape" nor "~object", although both slots are overridden. The plain
// shape takes the opposite way: it begins in VisitShape and, with no end override for shapes, ends
// in LeaveContentObject.
TEST(VisitorTest, AnExtensionVisitorSkipsTheForwardingSlots) {
    BoxShape box;
    Shape shape;
    BoxVisitor visitor;
    box.Accept(visitor);
    EXPECT_EQ(visitor.log, (std::vector<std::string>{"box", "~box"}));
    // The same visitor is used again, so the box's entries have to go first.
    visitor.log.clear();
    shape.Accept(visitor);
    EXPECT_EQ(visitor.log, (std::vector<std::string>{"shape", "~object"}));
}

// Five levels deep: document, page, page content, group, path. Default visits must answer true at
// each level, or the counts at the bottom would be 0.
TEST(VisitorTest, AVisitorOverridingNothingWalksEverything) {
    WithChildren<Document> document;
    WithChildren<Page> page;
    WithChildren<PageContent> content;
    WithChildren<Group> group;
    Path path;
    group.children = {&path};
    content.children = {&group};
    page.children = {&content};
    document.children = {&page};

    // Nothing is recorded here; the walk only has to compile and finish with no override at all.
    class Plain : public VisitorBase {};
    Plain plain;
    document.Accept(plain);

    OnlyBegin<ContentObject> objects;
    document.Accept(objects);
    // The group and the path. The document, page and page content are no content objects and have
    // other chains.
    EXPECT_EQ(objects.seen, 2);
    OnlyBegin<Content> contents;
    document.Accept(contents);
    EXPECT_EQ(contents.seen, 1);
}

// The first callback runs when the predicate holds and the third when it doesn't. The group and
// the text are no paths, so neither callback runs for them.
TEST(VisitorTest, SimpleVisitorChoosesByItsPredicate) {
    WithChildren<Group> group;
    Path kept, dropped;
    Text text;
    group.children = {&Named(kept, "keep"), &text, &Named(dropped, "drop")};
    std::vector<std::string> actions;
    SimpleVisitor<Path> visitor(
        [&](Path& path) {
            actions.push_back(Recorder::Name(path));
            return true;
        },
        [](Path& path) { return Recorder::Name(path) == "keep"; },
        [&](Path& path) {
            actions.push_back("not " + Recorder::Name(path));
            return false;
        });
    group.Accept(visitor);
    EXPECT_EQ(actions, (std::vector<std::string>{"keep", "not drop"}));

    // Of another module's class, through its Visitor<E>.
    BoxShape box;
    int boxes = 0;
    // The plain shape accepted below must not raise the count, since it never offers itself as a
    // BoxShape.
    SimpleVisitor<BoxShape> boxVisitor(
        [&](BoxShape&) {
            ++boxes;
            return true;
        },
        True<BoxShape>(), True<BoxShape>());
    box.Accept(boxVisitor);
    Shape shape;
    shape.Accept(boxVisitor);
    EXPECT_EQ(boxes, 1);
}

// The empty predicate in the middle does no harm until it is called. The first walk meets a group,
// a text and a shape, none of them a Path, and has to pass without an exception; adding one path
// makes the second walk raise.
TEST(VisitorTest, AnEmptyPredicateRaisesAtTheFirstObjectOfItsClass) {
    SimpleVisitor<Path> visitor{True<Path>(), VisitCallback<Path>(), True<Path>()};
    WithChildren<Group> group;
    Text text;
    Shape shape;
    group.children = {&text, &shape};
    group.Accept(visitor);
    Path path;
    group.children.push_back(&path);
    try {
        group.Accept(visitor);
        FAIL() << "no exception";
    } catch (const boost::bad_function_call& error) {
        EXPECT_STREQ(error.what(), "call to empty boost::function");
    }
}

TEST(VisitorTest, AWalkDownEightThousandNestedContainersEnds) {
    // The engine's reader allows 4,096 nested "q" and 4,096 nested marked
    // sequences: one container each.
    constexpr int kDepth = 8192;
    // The groups are owned side by side here and linked only by raw pointers, so destroying them
    // doesn't recurse 8,192 levels. Each one is allocated separately, so its address holds when
    // the vector grows.
    std::vector<std::unique_ptr<WithChildren<Group>>> groups;
    for (int index = 0; index < kDepth; ++index) {
        groups.emplace_back(new WithChildren<Group>);
        if (index > 0) groups[index - 1]->children.push_back(groups[index].get());
    }
    class Counter : public VisitorBase {
    public:
        int begins = 0, ends = 0;
        // Counts and answers true in one expression, so the walk goes on down.
        bool VisitGroup(Group&) override { return ++begins > 0; }
        void LeaveGroup(Group&) override { ++ends; }
    } counter;
    groups.front()->Accept(counter);
    EXPECT_EQ(counter.begins, kDepth);
    EXPECT_EQ(counter.ends, kDepth);
}

}  // namespace
