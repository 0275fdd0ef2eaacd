// Content objects in their contents: identities, registration, the tree
// edits, change propagation, child walks, clipping and transparency state,
// lazy reading with its errors, and copies through a copy context.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "CopyContext.h"
#include "DBPaths.h"
#include "GOPage.h"
#include "PathBuilder.h"
#include "PdfBindings.h"
#include "Separation.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace {

// Collects the children into a vector of its own, so a test can edit the tree afterwards without
// disturbing a running walk. The walk leaves out plain geometry and excluded nodes.
std::vector<ContentObject*> Children(ContentObject& object) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

// Asking for ContentBegin reads a bound content that has not been read yet, so calling this helper
// can run the installed reader. Tests that check the unread state must do so before the first
// call.
std::vector<ContentObject*> TopLevel(Content& content) {
    std::vector<ContentObject*> out;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) out.push_back(*at);
    return out;
}

// A content bound to an engine content that only the scripted reader sees
// (it never touches the engine side).
GOContent* ScriptedEngineContent() {
    // A static variable gives an address that is not null and stays the same for the whole run.
    // Tests compare it and nothing reads through it, so the cast to another type does no harm.
    static int token;
    return reinterpret_cast<GOContent*>(&token);
}

void Bind(Content& content) {
    // The cast is unchecked: the content's source must really be a PdfPageContent, which holds for
    // the plain contents passed in here.
    std::static_pointer_cast<PdfPageContent>(content.GetSource())->Bind(ScriptedEngineContent());
}

// Installs a reader for one test and removes it after.
class ScriptedReader {
public:
    // The reader is global, so two of these objects must not overlap: the first one destroyed
    // would remove the reader of the other.
    explicit ScriptedReader(const ContentReader& reader) { SetContentReader(reader); }
    ~ScriptedReader() {
        // Both hooks are reset, including an error sink that the test installed itself after
        // making this object. Their lambdas capture local variables of the test, and a later test
        // expects to find no reader.
        SetContentReader(ContentReader());
        SetContentErrorSink(ContentErrorSink());
    }
};

const KvelSys::Core::uni16string kBeingParsed = AnsiStringToUni16("Content::IsBeingParsed");

// Adds the objects the way the glue's reader does.
void ReadObjects(Content& content, int count, int failingAt = -1, int failingKind = 0) {
    content.SetBool(kBeingParsed, true);
    for (int index = 0; index < count; ++index) {
        // The try block sits inside the loop, so one failing object is reported and the rest are
        // still added. With count 4 and failingAt 1, objects 0, 2 and 3 arrive. The default of -1
        // matches no index.
        try {
            if (index == failingAt) throw ContentParseException(failingKind);
            content.AddObject(new Path);
        } catch (const ContentParseException& error) {
            ReportContentParseError(content, error);
        }
    }
    content.SetBool(kBeingParsed, false);
}

}  // namespace

TEST(ContentObjectTest, IdsComeFromOneCounterAndClonesGetNewOnes) {
    // NextID looks at the counter without using a number up, which is why the first object made
    // after it gets exactly this value.
    const uint64_t next = ContentObject::NextID();
    Path first;
    Group second;
    EXPECT_EQ(first.GetID(), next);
    EXPECT_EQ(second.GetID(), next + 1);
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(first.Clone(context));
    // The clone takes the next number after the two originals instead of repeating the id of its
    // source.
    EXPECT_EQ(copy->GetID(), next + 2);
    EXPECT_NE(dynamic_cast<Path*>(copy.get()), nullptr);
    EXPECT_EQ(copy->flags & KvelDB::kContent, KvelDB::kContent);
}

TEST(ContentObjectTest, ReplaceWithSwapsTheIdentities) {
    Content content;
    auto* old = new Path;
    content.AddObject(old);
    auto* replacement = new Path;
    const uint64_t oldID = old->GetID(), newID = replacement->GetID();
    ASSERT_TRUE(old->ReplaceWith(*replacement));
    // The replacement takes over the id under which the old object was known, so a lookup by that
    // id now finds the replacement. The old object leaves with the other id, which the content
    // does not know.
    EXPECT_EQ(replacement->GetID(), oldID);
    EXPECT_EQ(old->GetID(), newID);
    EXPECT_EQ(content.FindObject(oldID), replacement);
    EXPECT_EQ(content.FindObject(newID), nullptr);
    EXPECT_EQ(old->GetContent(), nullptr);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_EQ(TopLevel(content), std::vector<ContentObject*>{replacement});
    // The replaced object is out of the tree and belongs to the caller, who has to free it.
    delete old;
    // Without a parent nothing is replaced.
    Path loose, other;
    EXPECT_FALSE(loose.ReplaceWith(other));
    EXPECT_FALSE(loose.Exchange(other));
}

TEST(ContentObjectTest, TopLevelObjectsHaveNoParent) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* child = new Path;
    group->AddObject(child);
    EXPECT_EQ(group->GetParent(), nullptr);
    // The raw parent link of a top-level object points to the content's root list. GetParent hides
    // that list and returns null, so code that needs a parent object must expect null here.
    EXPECT_NE(group->parent, nullptr);
    EXPECT_EQ(child->GetParent(), group);
    EXPECT_EQ(child->GetContent(), &content);
    EXPECT_EQ(content.FindObject(child->GetID()), child);
}

TEST(ContentObjectTest, AnObjectMovesBetweenContentsOnlyThroughNull) {
    Content a, b;
    Path object;
    object.SetContent(&a);
    // While the object is registered in a, a call with another content is ignored without an
    // error. The two steps below, first null and then b, are what moves it.
    object.SetContent(&b);
    EXPECT_EQ(object.GetContent(), &a);
    EXPECT_EQ(a.FindObject(object.GetID()), &object);
    EXPECT_EQ(b.FindObject(object.GetID()), nullptr);
    object.SetContent(nullptr);
    object.SetContent(&b);
    EXPECT_EQ(object.GetContent(), &b);
    EXPECT_EQ(a.FindObject(object.GetID()), nullptr);
    EXPECT_EQ(b.FindObject(object.GetID()), &object);
    object.SetContent(nullptr);
}

TEST(ContentObjectTest, InsertingALinkedObjectIsRefusedAndALooseOneOfAnotherContentMoves) {
    Content a, b;
    auto* inA = new Path;
    a.AddObject(inA);
    auto* inB = new Path;
    b.AddObject(inB);
    // Linked in A: taking it into B's tree would leave it registered in A.
    EXPECT_FALSE(inA->InsertAfter(*inB));
    EXPECT_EQ(a.FindObject(inA->GetID()), inA);
    // Registered in A but unlinked: it leaves A's id map on the way in.
    auto* loose = new Path;
    // SetContent registers the object by id without linking it into a tree. That makes it loose,
    // so the insertion may take it over and change its registration from a to b.
    loose->SetContent(&a);
    ASSERT_TRUE(loose->InsertBefore(*inB));
    EXPECT_EQ(a.FindObject(loose->GetID()), nullptr);
    EXPECT_EQ(b.FindObject(loose->GetID()), loose);
    EXPECT_EQ(TopLevel(b), (std::vector<ContentObject*>{loose, inB}));
    // Into its own subtree, or next to itself: refused.
    auto* group = new Group;
    b.AddObject(group);
    group->AddObject(new Path);
    ContentObject* child = Children(*group).front();
    EXPECT_FALSE(child->InsertAfter(*child));
    ContentObject* taken = group->Remove();
    // The child lies inside the subtree that was just removed. Linking the group beside its own
    // child would make it its own descendant, so the call returns false and the group stays loose.
    EXPECT_FALSE(taken->InsertAfter(*child));
    // The group is in no content after its removal, so the test must free it, and its child goes
    // with it.
    taken->Delete();
}

TEST(ContentObjectTest, RemovingTheCurrentLayerClearsIt) {
    Content content;
    auto* layer = new Layer;
    content.AddObject(layer);
    content.SetCurrentLayer(layer);
    auto* object = new Path;
    // The result tells where the object went: the layer when there is a current one, or null when
    // it was added at the top level, as at the end of this test.
    EXPECT_EQ(content.AddObjectToCurrentLayer(object), layer);
    EXPECT_EQ(object->GetParent(), layer);
    ContentObject* removed = layer->Remove();
    EXPECT_EQ(content.GetCurrentLayer(), nullptr);
    // Removal takes the whole subtree out of the id map, not just the layer that was removed.
    EXPECT_EQ(content.FindObject(object->GetID()), nullptr);
    removed->Delete();
    auto* top = new Path;
    EXPECT_EQ(content.AddObjectToCurrentLayer(top), nullptr);
    EXPECT_EQ(TopLevel(content), std::vector<ContentObject*>{top});
}

TEST(ContentObjectTest, ClippingPathStateChangesOnlyOnADifferentValue) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* clip = new Path;
    group->AddObject(clip);
    const auto source = content.GetSource();
    source->ClearChanges(PdfContent::kModified);
    clip->SetClippingPath(false);
    EXPECT_FALSE(clip->IsClippingPath());
    clip->SetClippingPath(true);
    EXPECT_TRUE(clip->IsClippingPath());
    EXPECT_TRUE(clip->IsInsideClippingPath());
    auto* inside = new Path;
    group->AddObject(inside);
    // The sibling clip does not count: an object is inside a clipping path when it or an ancestor
    // is one. Once the group is marked below, the same object answers true.
    EXPECT_FALSE(inside->IsInsideClippingPath());
    group->SetClippingPath(true);
    EXPECT_TRUE(inside->IsInsideClippingPath());
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(clip->Clone(context));
    // The clone carries the clipping path state over, and the base reference is cast because the
    // state is declared on Clippable.
    EXPECT_TRUE(static_cast<Clippable&>(*copy).IsClippingPath());
}

TEST(ContentObjectTest, AnEqualButDistinctTransparencyIsStoredWithoutAChange) {
    Content content;
    auto* object = new Path;
    content.AddObject(object);
    const auto source = content.GetSource();
    auto first = std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.5f, 0.5f, false, false, false);
    object->SetTransparency(first);
    EXPECT_TRUE(source->IsModified());
    source->ClearChanges(PdfContent::kModified);
    // The fill opacity differs by 0.000005, which is within the tolerance, so the two values
    // compare equal. The new pointer is stored all the same, but the content is not marked
    // modified.
    auto equal = std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.500005f, 0.5f, false, false, false);
    object->SetTransparency(equal);
    EXPECT_EQ(object->GetTransparency(), equal);
    EXPECT_FALSE(source->IsModified());
    // A difference of 0.00002 lies outside the tolerance, so this counts as a real change and
    // marks the source.
    auto other = std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.50002f, 0.5f, false, false, false);
    object->SetTransparency(other);
    EXPECT_TRUE(source->IsModified());
    // Taking hands the pointer to the caller and leaves the object without a transparency.
    EXPECT_EQ(object->TakeTransparency(), other);
    EXPECT_FALSE(object->HasTransparency());
    // A shallow copy shares the value, a deep one clones it.
    object->SetTransparency(first);
    // The flags of the context decide what a clone does with the value: with 0 both objects point
    // to the same transparency, with kCopyDeep the clone gets an equal one of its own.
    CopyContext shallow(nullptr, 0), deep(nullptr, kCopyDeep);
    std::unique_ptr<ContentObject> same(object->Clone(shallow)), cloned(object->Clone(deep));
    EXPECT_EQ(static_cast<Blendable&>(*same).GetTransparency(), first);
    EXPECT_NE(static_cast<Blendable&>(*cloned).GetTransparency(), first);
    EXPECT_TRUE(*static_cast<Blendable&>(*cloned).GetTransparency() == *first);
}

TEST(ContentObjectTest, ChildWalksSkipGeometryAndExcludedNodes) {
    Group group;
    group.AddObject(new Path);
    // Appends a bare geometry node that is not a content object. It sits in the same child list as
    // the objects, so the list now mixes both kinds.
    KvelDB::objapp(&group, KvelDB::pathnew());
    auto* excluded = new Path;
    group.AddObject(excluded);
    // The object stays linked and owned by the group but drops out of the child walk. Of the three
    // added objects the walk therefore returns two, the first path and the text.
    excluded->flags |= KvelDB::kExcluded;
    group.AddObject(new Text);
    EXPECT_EQ(Children(group).size(), 2u);
    Path leaf;
    ObjectIterator begin = leaf.ChildrenBegin(), end = leaf.ChildrenEnd();
    // An object without children gives two empty iterators that compare equal, so a loop from
    // begin to end runs zero times.
    EXPECT_TRUE(begin.IsEmpty());
    EXPECT_TRUE(end.IsEmpty());
    EXPECT_TRUE(begin == end);
    // A copy without child objects keeps the plain geometry.
    CopyContext context(nullptr, kCopySkipChildren);
    std::unique_ptr<ContentObject> copy(group.Clone(context));
    EXPECT_TRUE(Children(*copy).empty());
    int geometry = 0;
    // Walks the raw list instead of using the iterator, because the iterator would hide exactly
    // the geometry node that this check looks for.
    for (KvelDB::Object* node = copy->head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->flags & KvelDB::kContent, 0u);
        ++geometry;
    }
    EXPECT_EQ(geometry, 1);
    CopyContext full(nullptr, 0);
    std::unique_ptr<ContentObject> whole(group.Clone(full));
    int objects = 0;
    for (KvelDB::Object* node = whole->head; node != nullptr; node = node->next)
        objects += (node->flags & KvelDB::kContent) != 0;
    // All three objects were copied, the excluded one too: a full clone goes by the raw list and
    // not by the filtered child walk.
    EXPECT_EQ(objects, 3);
}

TEST(ContentObjectTest, ChangesReachEveryAncestorOutermostFirst) {
    class Recording : public Group {
    public:
        explicit Recording(std::vector<Recording*>* log) : log(log) {}
        // Logs before calling the base class, so the log shows the order in which the ancestors
        // are told.
        void ChildChanged(ContentObject& child, uint32_t mask) override {
            log->push_back(this);
            masks.push_back(mask);
            Group::ChildChanged(child, mask);
        }
        std::vector<Recording*>* log;
        std::vector<uint32_t> masks;
    };
    std::vector<Recording*> log;
    auto* outer = new Recording(&log);
    auto* inner = new Recording(&log);
    Content content;
    content.AddObject(outer);
    outer->AddObject(inner);
    auto* leaf = new Path;
    inner->AddObject(leaf);
    // Building the tree can notify the groups as well, so the log is emptied to leave just the
    // entries of the one call below.
    log.clear();
    leaf->Changed(4);
    // The leaf's parent is inner, yet outer is told first: the notice runs from the top of the
    // tree down to the parent. The leaf itself gets none, as it is not its own ancestor.
    EXPECT_EQ(log, (std::vector<Recording*>{outer, inner}));
}

// The plain model of a content: the order of each list and the id map.
TEST(ContentObjectTest, SeededEditsAgreeWithAPlainTreeModel) {
    // The fixed seed makes a failing step come up again on the next run, where the printed step
    // number finds it.
    std::mt19937 random(286);
    Content content;
    std::vector<ContentObject*> loose;  // out of every content, owned here
    // Lists every object of the tree with a stack instead of recursion. The order does not matter
    // to the callers, which just pick from the list or check each entry.
    auto all = [&] {
        std::vector<ContentObject*> out;
        std::vector<ContentObject*> pending = TopLevel(content);
        while (!pending.empty()) {
            ContentObject* object = pending.back();
            pending.pop_back();
            out.push_back(object);
            for (ContentObject* child : Children(*object)) pending.push_back(child);
        }
        return out;
    };
    // Takes the remainder by the list's size, so the list must not be empty. The first branch of
    // the loop guarantees this by adding an object whenever the tree is empty.
    auto pick = [&](const std::vector<ContentObject*>& from) { return from[random() % from.size()]; };
    for (int step = 0; step < 10000; ++step) {
        const std::vector<ContentObject*> objects = all();
        const int op = random() % 7;
        if (objects.empty() || op == 0) {
            ContentObject* made = (random() % 2) ? static_cast<ContentObject*>(new Group) : new Path;
            content.AddObject(made);
        } else if (op == 1 && !loose.empty()) {
            // Popped before it is inserted, since an object back in the tree belongs to the
            // content and must not be freed through the loose list as well.
            ContentObject* object = loose.back();
            loose.pop_back();
            ASSERT_TRUE((random() % 2) ? object->InsertAfter(*pick(objects)) : object->InsertBefore(*pick(objects)));
        } else if (op == 2) {
            // The removed object takes its descendants with it, so one entry in the loose list can
            // own a whole subtree.
            loose.push_back(pick(objects)->Remove());
        } else if (op == 3) {
            ContentObject* target = pick(objects);
            auto* replacement = new Path;
            ASSERT_TRUE(target->ReplaceWith(*replacement));
            // The target has left the tree and belongs to the test, while the replacement now
            // belongs to the content.
            loose.push_back(target);
        } else if (op == 4) {
            ContentObject* target = pick(objects);
            auto* other = new Group;
            ASSERT_TRUE(target->Exchange(*other));
            loose.push_back(target);
        } else if (op == 5) {
            pick(objects)->Delete();
        } else {
            // Reached for operation 6, and also for operation 1 when nothing is loose.
            ContentObject* source = pick(objects);
            CopyContext context(nullptr, 0);
            ContentObject* copy = source->Clone(context);
            // The copy is complete before it is linked, so the picked group may be the source
            // itself or one of its descendants without the copying running into its own result.
            if (auto* group = dynamic_cast<Group*>(pick(objects)))
                group->AddObject(copy);
            else
                content.AddObject(copy);
        }
        // Frees the oldest loose object beyond twenty. This bounds the memory over 10,000 steps
        // and also exercises deleting objects, with their subtrees, outside a content.
        if (loose.size() > 20) {
            delete loose.front();
            loose.erase(loose.begin());
        }
        // Every object of the tree is registered under its id, and nothing else is.
        const std::vector<ContentObject*> now = all();
        // Equal counts together with a successful lookup of each object show that the id map holds
        // the tree and nothing more. Either check alone would miss a stale or a missing entry.
        ASSERT_EQ(content.GetObjectCount(), now.size()) << "step " << step;
        for (ContentObject* object : now) {
            ASSERT_EQ(content.FindObject(object->GetID()), object) << "step " << step;
            ASSERT_EQ(object->GetContent(), &content);
        }
        for (ContentObject* object : loose) ASSERT_EQ(object->GetContent(), nullptr);
    }
    // The objects left over are in no content, so nobody else would free them.
    for (ContentObject* object : loose) delete object;
}

TEST(ContentObjectTest, EightThousandNestedGroupsGoThroughEveryWalk) {
    // The depth is chosen so that a walk using a stack frame or more per level is put under
    // strain. The steps below take the same tree through visiting, change notices, bounds,
    // cloning, removal, registering and deletion.
    constexpr int kDepth = 8192;
    Content content;
    auto* outer = new Group;
    content.AddObject(outer);
    Group* at = outer;
    for (int index = 1; index < kDepth; ++index) {
        auto* inner = new Group;
        at->AddObject(inner);
        at = inner;
    }
    at->AddObject(new Path);
    // There are 8192 groups and the one path at the bottom, so 8193 registered objects.
    EXPECT_EQ(content.GetObjectCount(), static_cast<size_t>(kDepth + 1));
    class Counter : public VisitorBase {
    public:
        int groups = 0;
        // The count is at least 1 after the increment, so the expression yields true and the visit
        // goes on into the next level.
        bool VisitGroup(Group&) override { return ++groups > 0; }
    } counter;
    content.Accept(counter);
    EXPECT_EQ(counter.groups, kDepth);
    // The change starts at the innermost path, so the notice has to pass all 8192 groups above it.
    Children(*at).front()->Changed(1);
    outer->InvalidateBoundsDeep();
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(outer->Clone(context));
    ContentObject* removed = outer->Remove();
    EXPECT_EQ(content.GetObjectCount(), 0u);
    // Registers the whole loose subtree again without linking it into the content's tree. It is
    // unregistered before the delete, because the content lives longer than these objects.
    removed->SetContent(&content);
    EXPECT_EQ(content.GetObjectCount(), static_cast<size_t>(kDepth + 1));
    removed->SetContent(nullptr);
    delete removed;
}

TEST(ContentTest, IdsComeFromTheirOwnCounter) {
    const uint64_t next = Content::NextID();
    Content first;
    FormContent second;
    // Contents and form contents draw on one counter, so the two consecutive ids also hold across
    // the two classes.
    EXPECT_EQ(first.GetID(), next);
    EXPECT_EQ(second.GetID(), next + 1);
    CopyContext context(nullptr, 0);
    std::unique_ptr<Content> copy(second.Clone(context));
    EXPECT_EQ(copy->GetID(), next + 2);
    // Clone on a plain content gives null, while a form content returns a copy. A plain content is
    // copied through its copy constructor, which takes the context too.
    EXPECT_EQ(first.Clone(context), nullptr);
}

TEST(ContentTest, AnUnboundOrReaderlessContentIsNeverRead) {
    Content plain;
    // With no engine content bound there is nothing to read, so the content counts as parsed from
    // the start.
    EXPECT_TRUE(plain.IsParsed());
    Content bound;
    Bind(bound);
    // This depends on ScriptedReader having cleaned up after earlier tests, because the reader is
    // shared by the whole program.
    EXPECT_FALSE(HasContentReader());
    EXPECT_TRUE(TopLevel(bound).empty());
    // Walking the content without a reader yields nothing but does not mark it as parsed, so it is
    // not mistaken for one that was read.
    EXPECT_FALSE(bound.IsParsed());
}

TEST(ContentTest, EveryReadingOperationReadsOnceAndTheResultIsNotModified) {
    int reads = 0;
    // The reader counts its calls and adds three objects. Each entry of the table below must lead
    // to it through a different public operation.
    ScriptedReader reader([&](Content& content, GOContent* engine, GODocument*, KvelSys::StatusReporting*) {
        ++reads;
        EXPECT_EQ(engine, ScriptedEngineContent());
        // Reading is already under way here, so this call must not start the reader again.
        // Otherwise it would recurse and the count would pass 1.
        content.EnsureParsed();  // nested: returns at once
        ReadObjects(content, 3);
    });
    using Operation = std::function<void(Content&)>;
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"GetColorList", [](Content& c) { c.GetColorList(); }},
        {"ContentBegin", [](Content& c) { c.ContentBegin(); }},
        {"AddObject", [](Content& c) { c.AddObject(new Path); }},
        {"GetBoundingBox", [](Content& c) { c.GetBoundingBox(4, 1.0); }},
        {"AcceptChildren",
         [](Content& c) {
             class Nothing : public VisitorBase {
             } visitor;
             c.AcceptChildren(visitor);
         }},
    };
    for (const auto& operation : operations) {
        reads = 0;
        Content content;
        Bind(content);
        EXPECT_FALSE(content.IsParsed());
        // Marks the source modified before the reading, so the check below shows that reading
        // leaves it unmodified even when it was marked earlier.
        content.GetSource()->SetChanges(PdfContent::kModified);
        operation.second(content);
        // Adding an object after the reading is a change of its own.
        if (operation.first != std::string("AddObject")) {
            EXPECT_FALSE(content.GetSource()->IsModified()) << operation.first;
        }
        // The second run of the same operation finds the content parsed, so the count of reads
        // stays at 1.
        operation.second(content);
        EXPECT_EQ(reads, 1) << operation.first;
        EXPECT_TRUE(content.IsParsed()) << operation.first;
        // The bound is a minimum because AddObject contributes objects of its own: three read plus
        // two added make 5, while the other operations leave 3.
        EXPECT_GE(content.GetObjectCount(), 3u) << operation.first;
    }
}

TEST(ContentTest, ParseErrorsAreReportedAndTheContentIsNotReadAgain) {
    struct Case {
        int kind;
        const char* key;
    };
    // Kinds 0 to 7 have a key each. Values on either side of that range, 8 and -1, both fall back
    // to the unknown key, so an unexpected kind still gives a usable message.
    const std::vector<Case> cases = {
        {0, "CONTENT_PARSE_MISSING_FONT"},          {1, "CONTENT_PARSE_INVALID_COLORFUNCTION"},
        {2, "CONTENT_PARSE_INVALID_DEVICESPACE"},   {3, "CONTENT_PARSE_INVALID_FUNCTIONRESOURCE"},
        {4, "CONTENT_PARSE_RGBCONVERSION"},         {5, "CONTENT_PARSE_RADIAL_SHADING_HIGHLIGHT"},
        {6, "CONTENT_PARSE_FORM_DRAWS_ITSELF"},     {7, "CONTENT_PARSE_TOO_COMPLEX"},
        {8, "CONTENT_PARSE_UNKNOWN"},               {-1, "CONTENT_PARSE_UNKNOWN"},
    };
    for (const Case& c : cases) {
        int reads = 0;
        std::vector<std::string> keys;
        ScriptedReader reader([&](Content& content, GOContent*, GODocument*, KvelSys::StatusReporting*) {
            ++reads;
            // The second of four objects fails, so three remain. This shows that a reported error
            // skips one object and does not end the reading.
            ReadObjects(content, 4, 1, c.kind);
        });
        // Installed after the reader, so the reader's destructor removes it at the end of this
        // round, before the next case installs its own.
        SetContentErrorSink([&](Content&, const KvelSys::Core::Error& error) {
            // A cast to a reference throws when the error has another type, so a wrong class fails
            // the test here instead of giving a null pointer.
            const auto& parse = dynamic_cast<const ContentParseException&>(error);
            keys.push_back(parse.GetKey());
            EXPECT_EQ(error.GetCode(), 3);
            // Without a table entry a text is its key.
            EXPECT_EQ(error.GetMessageText(), AnsiStringToUni16(c.key));
            EXPECT_EQ(error.GetDescription(), AnsiStringToUni16(std::string(c.key) + "_TITLE"));
            // The copy is made through the base class and must keep its real type and kind, which
            // the cast on the next line needs.
            std::unique_ptr<KvelSys::Core::Error> clone(error.Clone());
            EXPECT_EQ(dynamic_cast<ContentParseException&>(*clone).GetKind(), c.kind);
        });
        Content content;
        Bind(content);
        EXPECT_EQ(TopLevel(content).size(), 3u) << c.key;
        EXPECT_EQ(keys, std::vector<std::string>{c.key});
        // The content counts as failed although most of its objects arrived. The flag records that
        // something was left out, and it does not cause a second reading.
        EXPECT_TRUE(content.GetSource()->IsReadFailed());
        TopLevel(content);
        EXPECT_EQ(reads, 1);
    }
}

TEST(ContentTest, AReaderThatThrowsLeavesATruncatedContentMarkedAsSuch) {
    const std::vector<std::function<void()>> failures = {
        [] { throw std::runtime_error("engine failed"); },
        [] { throw std::bad_alloc(); },
    };
    for (const auto& fail : failures) {
        int reads = 0;
        ScriptedReader reader([&](Content& content, GOContent*, GODocument*, KvelSys::StatusReporting*) {
            ++reads;
            // The reader raises this flag and leaves by an exception without lowering it. The
            // later check that IsBeingParsed is false shows that the content tidies up by itself.
            content.SetBool(kBeingParsed, true);
            content.AddObject(new Path);
            content.AddObject(new Path);
            fail();
        });
        Content content;
        Bind(content);
        // The exception passes through EnsureParsed to the caller, unlike the parse errors above,
        // which go to the sink while the reading continues.
        EXPECT_ANY_THROW(content.EnsureParsed());
        const auto source = content.GetSource();
        // The two objects are kept, but the content is not whole: it is not
        // read again, it does not count as changed, and the writer must keep
        // its engine stream.
        EXPECT_EQ(TopLevel(content).size(), 2u);
        EXPECT_TRUE(source->IsReadFailed());
        EXPECT_FALSE(source->IsModified());
        EXPECT_FALSE(content.IsBeingParsed());
        EXPECT_EQ(reads, 1);
    }
}

TEST(ContentTest, CopyingObjectsMergesDifferentSeparationsOnly) {
    // Uses the first two registered separations, so the manager must hold at least two. The raw
    // pointers stored in the color lists do not own them.
    auto separation = KvelColor::SeparationManager::Instance().begin();
    const KvelColor::Separation* cyan = separation->second.get();
    const KvelColor::Separation* magenta = (++separation)->second.get();
    Content source, same, other;
    source.GetColorList().GetEntries().emplace_back(KvelColor::SeparationSet::Value{}, cyan);
    source.GetColorList().GetEntries().emplace_back(KvelColor::SeparationSet::Value{}, magenta);
    same.GetColorList().GetEntries().emplace_back(KvelColor::SeparationSet::Value{}, magenta);
    same.GetColorList().GetEntries().emplace_back(KvelColor::SeparationSet::Value{}, cyan);
    other.GetColorList().GetEntries().emplace_back(KvelColor::SeparationSet::Value{}, magenta);
    source.AddObject(new Path);
    auto* layer = new Layer;
    source.AddObject(layer);
    source.SetCurrentLayer(layer);
    source.SetSetting(5);
    CopyContext context(nullptr, 0);
    // The target already has both separations, just in the other order. The order does not count
    // as a difference, so nothing is merged and the result is false.
    EXPECT_FALSE(source.CopyObjectsInto(same, context));
    EXPECT_EQ(same.GetColorList().size(), 2u);
    // This target knows one of the two separations. The missing one is added, so the result is
    // true and the list grows from 1 entry to 2.
    EXPECT_TRUE(source.CopyObjectsInto(other, context));
    EXPECT_EQ(other.GetColorList().size(), 2u);
    EXPECT_EQ(TopLevel(other).size(), 2u);
    // The current layer must point to the copied layer, which is last at the top level. Taking the
    // source's pointer over would refer to an object in another content.
    EXPECT_EQ(other.GetCurrentLayer(), TopLevel(other).back());
    EXPECT_EQ(other.GetSetting(), 5);
    // A copied content's current layer is the clone of the source's.
    Content copy(source, context);
    EXPECT_NE(copy.GetID(), source.GetID());
    ASSERT_EQ(TopLevel(copy).size(), 2u);
    EXPECT_EQ(copy.GetCurrentLayer(), TopLevel(copy).back());
    EXPECT_EQ(copy.GetColorList().size(), 2u);
}

// An object that refers to a form content, as a pattern paint does.
class PatternHolder : public Path {
public:
    PatternHolder() = default;
    // The base copies what a path holds, and the context decides about the form content: it
    // returns the same one or a copy, depending on its flags and target document.
    PatternHolder(const PatternHolder& source, CopyContext& context)
        : Path(source, context), pattern(context.CopyFormContent(source.pattern)) {}
    // Without this override a clone would be made by Path and would lose the pattern.
    ContentObject* Clone(CopyContext& context) const override { return new PatternHolder(*this, context); }
    std::shared_ptr<Content> pattern;
};

TEST(CopyContextTest, FormContentsAreSharedAgainOrCopiedWhenForced) {
    auto pattern = std::make_shared<FormContent>();
    pattern->AddObject(new Path);
    Group group;
    auto* first = new PatternHolder;
    auto* second = new PatternHolder;
    first->pattern = second->pattern = pattern;
    group.AddObject(first);
    group.AddObject(second);
    // A null target and no flags stand for a copy within the same document, so both clones keep
    // pointing to the original pattern.
    CopyContext within(nullptr, 0);
    std::unique_ptr<ContentObject> shared(group.Clone(within));
    auto copies = Children(*shared);
    EXPECT_EQ(static_cast<PatternHolder*>(copies[0])->pattern, pattern);
    EXPECT_EQ(static_cast<PatternHolder*>(copies[1])->pattern, pattern);
    CopyContext forced(nullptr, kCopyForms);
    std::unique_ptr<ContentObject> separate(group.Clone(forced));
    copies = Children(*separate);
    const auto a = static_cast<PatternHolder*>(copies[0])->pattern;
    const auto b = static_cast<PatternHolder*>(copies[1])->pattern;
    EXPECT_NE(a, pattern);
    EXPECT_NE(b, pattern);
    // The two holders shared one pattern before, but a forced copy gives each holder its own, so
    // the sharing between them is lost on purpose.
    EXPECT_NE(a, b);
    EXPECT_EQ(TopLevel(*a).size(), 1u);
}

TEST(CopyContextTest, APatternWhoseContentHoldsItselfIsCopiedOnce) {
    auto pattern = std::make_shared<FormContent>();
    auto* holder = new PatternHolder;
    holder->pattern = pattern;
    // The pattern now contains the object that refers to it, which is a cycle of shared pointers.
    // A copy that simply followed the references would not end.
    pattern->AddObject(holder);
    for (uint32_t flags : {0u, static_cast<uint32_t>(kCopyForms)}) {
        // Another document (a distinct non-null target).
        Document otherDocument;
        CopyContext context(&otherDocument, flags);
        const auto copy = context.CopyFormContent(pattern);
        // A different target document forces a copy even with flags of 0, because a form content
        // is not shared between documents here.
        ASSERT_NE(copy, pattern);
        const auto inner = TopLevel(*copy);
        ASSERT_EQ(inner.size(), 1u);
        // The holder inside the copy must refer to that same copy. This works when the copy is
        // already known to the context while its objects are still being cloned.
        EXPECT_EQ(static_cast<PatternHolder*>(inner[0])->pattern, copy);
        static_cast<PatternHolder*>(inner[0])->pattern.reset();  // break the cycle
    }
    // The original forms the same kind of cycle, so its reference is dropped as well. Otherwise
    // the pattern and its holder would keep each other alive.
    holder->pattern.reset();
}

TEST(CopyContextTest, FlatPaintsAndNullAreNeverCopied) {
    CopyContext context(nullptr, 0);
    EXPECT_EQ(context.CopyPaint(nullptr), nullptr);
}

TEST(CopyContextTest, BlendableAttributesCloneTheTransparencyAndTheClipState) {
    Path source, destination;
    source.SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::Screen, 0.3f, 0.4f, true, false, true));
    source.SetClippingPath(true);
    CopyContext context(nullptr, 0);
    // The context has no deep flag, and still the destination gets its own equal transparency. A
    // clone of an object with the same flags would share the pointer instead.
    CopyBlendableAttributes(source, destination, context);
    ASSERT_TRUE(destination.HasTransparency());
    EXPECT_NE(destination.GetTransparency(), source.GetTransparency());
    EXPECT_TRUE(*destination.GetTransparency() == *source.GetTransparency());
    EXPECT_TRUE(destination.IsClippingPath());
}

TEST(TransparencyTest, DefaultsOpacityTestsAndEquality) {
    using KvelBlend::Transparency;
    const Transparency plain;
    EXPECT_EQ(plain.GetKind(), Transparency::Plain);
    EXPECT_EQ(plain.GetBlendMode(), KvelBlend::Normal);
    EXPECT_EQ(plain.GetFillOpacity(), 1.0f);
    EXPECT_EQ(plain.GetStrokeOpacity(), 1.0f);
    EXPECT_FALSE(plain.IsIsolated() || plain.IsKnockout() || plain.IsAlphaIsShape());
    EXPECT_TRUE(plain.IsFillOpaque());
    EXPECT_TRUE(plain.IsStrokeOpaque());
    struct Case {
        float fill;
        bool opaque;
    };
    // The tolerance lies between these values: 0.999995 is close enough to 1 to count as opaque,
    // while 0.99999 is not.
    for (const Case& c : {Case{0.99999f, false}, Case{0.999995f, true}, Case{1.0f, true}}) {
        const Transparency t(KvelBlend::Normal, c.fill, c.fill, false, false, false);
        EXPECT_EQ(t.IsFillOpaque(), c.opaque) << c.fill;
        EXPECT_EQ(t.IsStrokeOpaque(), c.opaque) << c.fill;
    }
    // Full opacity is not enough: a blend mode other than Normal still mixes with what lies
    // beneath, so the fill does not count as opaque.
    EXPECT_FALSE(Transparency(KvelBlend::Multiply, 1.0f, 1.0f, false, false, false).IsFillOpaque());
    const Transparency a(KvelBlend::Normal, 0.5f, 0.5f, false, false, false);
    EXPECT_TRUE(a == Transparency(KvelBlend::Normal, 0.500005f, 0.5f, false, false, false));
    EXPECT_FALSE(a == Transparency(KvelBlend::Normal, 0.50002f, 0.5f, false, false, false));
    EXPECT_FALSE(a == Transparency(KvelBlend::Normal, 0.5f, 0.5f, true, false, false));
    EXPECT_FALSE(a != a);
    for (uint32_t mode : {0u, 9u, 17u}) EXPECT_TRUE(KvelBlend::IsInkPreservingBlendMode(mode)) << mode;
    for (uint32_t mode : {10u, 15u, 16u}) EXPECT_FALSE(KvelBlend::IsInkPreservingBlendMode(mode)) << mode;
}

TEST(TransparencyTest, CopyOnWriteOperationsNeverChangeTheCurrentValue) {
    CopyContext context(nullptr, 0);
    auto current = std::make_shared<KvelBlend::Transparency>(KvelBlend::Screen, 0.2f, 0.3f, false, true, false);
    // A negative mode gives no transparency at all, although there is a current one, so callers
    // must be ready for null.
    EXPECT_EQ(KvelBlend::WithBlendMode(current, -1, context), nullptr);
    // Without a current value the operation starts from the defaults, so the result has full
    // opacity and no flags besides the new mode.
    const auto fresh = KvelBlend::WithBlendMode(nullptr, 3, context);
    EXPECT_EQ(fresh->GetBlendMode(), KvelBlend::Overlay);
    EXPECT_TRUE(*fresh == KvelBlend::Transparency(KvelBlend::Overlay, 1.0f, 1.0f, false, false, false));
    // Sets fill and stroke together, replacing 0.2 and 0.3 by 0.5, and takes the blend mode and
    // the knockout flag over from the current value.
    const auto half = KvelBlend::WithOpacity(current, 0.5f, context);
    EXPECT_EQ(half->GetFillOpacity(), 0.5f);
    EXPECT_EQ(half->GetStrokeOpacity(), 0.5f);
    EXPECT_EQ(half->GetBlendMode(), KvelBlend::Screen);
    EXPECT_TRUE(half->IsKnockout());
    EXPECT_TRUE(KvelBlend::WithIsolated(current, true, context)->IsIsolated());
    EXPECT_FALSE(KvelBlend::WithKnockout(current, false, context)->IsKnockout());
    EXPECT_TRUE(KvelBlend::WithAlphaIsShape(nullptr, true, context)->IsAlphaIsShape());
    // The current value may be shared by several objects, so each operation above returned a new
    // one and left this one as it was.
    EXPECT_EQ(current->GetFillOpacity(), 0.2f);
    EXPECT_TRUE(current->IsKnockout());
}

TEST(PdfBindingsTest, ChangeImplicationsStayTransitivelyClosed) {
    PdfContentObject binding;
    // A mask of 0 asks whether nothing is pending: it is true on a clean binding and false as soon
    // as a change is set.
    EXPECT_TRUE(binding.HasChanges(0));
    binding.SetChanges(0x4);
    EXPECT_FALSE(binding.HasChanges(0));
    binding.ClearChanges(0x4);
    binding.AddChangeImplication(2, 1);
    binding.AddChangeImplication(1, 2);
    binding.AddChangeImplication(1, 2);
    // Adding 2 to 1 and then 1 to 2 closes a loop, so 2 leads to itself through 1 and 1 leads to
    // itself through 2. The repeated call adds no entry, and the pairs are compared in order.
    const PdfContentObject::Implications expected = {{2, 1}, {1, 2}, {2, 2}, {1, 1}};
    EXPECT_EQ(binding.GetChangeImplications(), expected);
    binding.SetChanges(2);
    // Only change 2 was set. The implication from 2 to 1 makes the question about 1 true as well.
    EXPECT_TRUE(binding.HasChanges(1));
    binding.ClearDirtyState();
    EXPECT_EQ(binding.GetChanges(), 0u);
}

TEST(PdfBindingsTest, BoundStateAndCopies) {
    PdfContentObject binding;
    EXPECT_FALSE(binding.IsBound());
    static int engineObject;
    // The auxiliary object is enough for the binding to count as bound. The address just serves as
    // a value that is not null.
    binding.SetAuxiliaryObject(reinterpret_cast<GOObject*>(&engineObject));
    EXPECT_TRUE(binding.IsBound());
    binding.SetChanges(0x21);
    binding.AddChangeImplication(1, 4);
    binding.SetRead(true);
    binding.SetReadFailed(true);
    auto copy = std::make_shared<PdfContentObject>();
    copy->CopyFrom(std::make_shared<PdfContentObject>());
    // This shared pointer is built on an empty owner, so it points to the local binding without
    // owning it. A normal one would try to delete an object on the stack.
    copy->CopyFrom(std::shared_ptr<PdfObjectBase>(std::shared_ptr<PdfObjectBase>(), &binding));
    EXPECT_TRUE(copy->IsRead());
    // The copy takes the read flag, the bound object, the changes and the implications, but not
    // the failure, which stays with the original.
    EXPECT_FALSE(copy->IsReadFailed());
    EXPECT_TRUE(copy->IsBound());
    EXPECT_EQ(copy->GetChanges(), 0x21u);
    EXPECT_EQ(copy->GetChangeImplications(), binding.GetChangeImplications());
    // Between kinds only the read flag goes over.
    PdfPageContent page;
    page.CopyFrom(std::shared_ptr<PdfObjectBase>(std::shared_ptr<PdfObjectBase>(), &binding));
    EXPECT_TRUE(page.IsRead());
    EXPECT_FALSE(page.IsBound());
    EXPECT_EQ(page.GetChanges(), 0u);
    EXPECT_TRUE(page.IsInPlace());
    page.SetChanges(1);
    EXPECT_TRUE(page.HasAllChanges(1));
    page.ClearDirtyState();
    EXPECT_FALSE(page.IsModified());
    binding.Unbind();
    EXPECT_FALSE(binding.IsBound());
}

TEST(SelectableTest, ThirtyThreePushesKeepTheNewestThirtyTwo) {
    Path object;
    std::vector<bool> pushed;
    for (int index = 0; index < 33; ++index) {
        pushed.push_back(object.IsSelected());  // the state each push saves
        object.PushSelection(index % 2 == 0);
    }
    // The history has room for 32 states. The 33rd push drops the oldest, so the first saved state
    // cannot be brought back.
    EXPECT_EQ(object.GetSelectionDepth(), 32);
    // Pops run from the newest saved state back to index 1. Index 0 is left out because that is
    // the entry that was dropped.
    for (int index = 32; index >= 1; --index) {
        object.PopSelection();
        EXPECT_EQ(object.IsSelected(), pushed[index]) << index;
    }
    object.PushSelection(true);
    object.PopSelection();
    // The history is empty after the pop before, and one more pop clears the selection instead of
    // keeping it: the state goes from true to false while the depth stays 0.
    object.PopSelection();
    EXPECT_FALSE(object.IsSelected());
    EXPECT_EQ(object.GetSelectionDepth(), 0);
}

TEST(SelectableTest, PopsOnAFreshObjectAndPopOr) {
    Path fresh;
    fresh.PopSelection();
    EXPECT_FALSE(fresh.IsSelected());
    EXPECT_EQ(fresh.GetSelectionDepth(), 0);
    // Unlike PopSelection, this variant throws when there is nothing to pop. The message is
    // compared word for word, so its text is part of the contract.
    try {
        fresh.PopSelectionOr();
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid bitset<N> position");
    }
    EXPECT_EQ(fresh.GetSelectionDepth(), 0);  // not wrapped round
    Path object;
    object.PushSelection(true);
    object.PushSelection(false);
    // The pushes saved false and then true, so this pop meets a saved true while the current state
    // is false, and the object ends up selected.
    object.PopSelectionOr();
    EXPECT_TRUE(object.IsSelected());
}

TEST(SelectableTest, CopiesKeepTheStateBitsAndTheHistory) {
    Path object;
    object.PushSelection(true);
    object.PushSelection(true);
    // The setter reports whether the state changed, so the same call repeated on the next line
    // returns false.
    EXPECT_TRUE(object.SetHidden(true));
    EXPECT_FALSE(object.SetHidden(true));
    EXPECT_TRUE(object.SetLocked(true));
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> made(object.Clone(context));
    auto& copy = static_cast<Selectable&>(*made);
    EXPECT_TRUE(copy.IsSelected() && copy.IsHidden() && copy.IsLocked());
    // The clone has both saved states, true on top of false. The two pops below therefore give
    // true and then false, without touching the original.
    EXPECT_EQ(copy.GetSelectionDepth(), 2);
    copy.PopSelection();
    EXPECT_TRUE(copy.IsSelected());
    copy.PopSelection();
    EXPECT_FALSE(copy.IsSelected());
}

TEST(SelectableTest, LockedAndHiddenInTheHierarchy) {
    Content content;
    auto* layer = new Layer;
    content.AddObject(layer);
    auto* path = new Path;
    layer->AddObject(path);
    layer->SetLocked(true);
    EXPECT_FALSE(path->IsLocked());
    // The lock sits on the layer. The path's own flag stays clear, and the hierarchy question
    // finds the lock by looking at the ancestors.
    EXPECT_TRUE(path->IsLockedInHierarchy());
    EXPECT_FALSE(path->IsHiddenInHierarchy());
    // The content's root list is no ancestor.
    content.GetRootList()->flags |= KvelDB::kHidden;
    EXPECT_FALSE(path->IsHiddenInHierarchy());
}

TEST(CopyContextTest, CommonAttributesPushTheSourcesSelectedState) {
    Path source, destination;
    source.SetHidden(true);
    destination.PushSelection(true);
    // The source is not selected, so false is pushed on the destination instead of overwriting its
    // state. The pop below brings the earlier true back. Hidden and locked are copied plainly.
    CopyCommonAttributes(source, destination);
    EXPECT_FALSE(destination.IsSelected());
    EXPECT_TRUE(destination.IsHidden());
    EXPECT_FALSE(destination.IsLocked());
    destination.PopSelection();
    EXPECT_TRUE(destination.IsSelected());
}

TEST(TransparencyTest, MasksCompareByKindSourceAndValues) {
    CopyContext context(nullptr, 0);
    auto form = std::make_shared<FormContent>();
    const KvelColor::TintList zero(0.0f);
    const KvelBlend::SoftMask soft(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, form, zero, false, false);
    // Both opacities are 1.0 and the mode is Normal, but a mask can hide parts of the object, so
    // it does not count as opaque.
    EXPECT_FALSE(soft.IsFillOpaque());
    EXPECT_FALSE(soft.IsStrokeOpaque());
    EXPECT_FALSE(soft == KvelBlend::Transparency());
    const KvelBlend::SoftMask same(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, form, zero, false, false);
    const KvelBlend::SoftMask other(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, std::make_shared<FormContent>(),
                                    zero, false, false);
    EXPECT_TRUE(soft == same);
    // The other mask refers to an equally empty but different form content. Masks compare the
    // identity of their source, not what it contains.
    EXPECT_FALSE(soft == other);
    const KvelBlend::StencilMask stencil(nullptr, KvelBlend::StencilMask::Transformation(), false);
    EXPECT_FALSE(stencil.IsFillOpaque());
    EXPECT_EQ(stencil.GetKind(), KvelBlend::Transparency::Stencil);
    // Within the document a mask's content is shared; a deep copy copies it.
    const auto shared = soft.Clone(context);
    EXPECT_EQ(KvelBlend::AsSoftMask(shared)->GetMaskSource(), form);
    CopyContext deep(nullptr, kCopyDeep);
    EXPECT_NE(KvelBlend::AsSoftMask(soft.Clone(deep))->GetMaskSource(), form);
    // The conversion helpers return null for the wrong kind and for null, so callers can test the
    // result without checking the kind first.
    EXPECT_EQ(KvelBlend::AsStencilMask(shared), nullptr);
    EXPECT_EQ(KvelBlend::AsSoftMask(nullptr), nullptr);
}

TEST(TransparencyTest, SoftMaskBackdropRules) {
    CopyContext context(nullptr, 0);
    // Reads the backdrop as a single value, after checking that the tint list really holds one
    // value for all. The argument must be a soft mask, because the result of the conversion is
    // used without a test.
    auto all = [](const std::shared_ptr<KvelBlend::Transparency>& t) {
        const auto mask = KvelBlend::AsSoftMask(t);
        EXPECT_TRUE(mask->GetBackdrop().IsAll());
        return mask->GetBackdrop().GetAllValue();
    };
    const auto fresh = KvelBlend::WithSoftMaskInverted(nullptr, false, context);
    EXPECT_EQ(all(fresh), 0.0f);
    const auto inverted = KvelBlend::WithSoftMaskInverted(fresh, true, context);
    EXPECT_EQ(all(inverted), 1.0f);
    // Setting inverted to the value it already has leaves the backdrop at 1. A real switch of
    // either flag flips it: 0 when fresh, 1 when inverted, 1 with clipping, and back to 0 with
    // both.
    EXPECT_EQ(all(KvelBlend::WithSoftMaskInverted(inverted, true, context)), 1.0f);
    EXPECT_EQ(all(KvelBlend::WithSoftMaskInverted(inverted, false, context)), 0.0f);
    EXPECT_EQ(all(KvelBlend::WithSoftMaskClipping(fresh, true, context)), 1.0f);
    EXPECT_EQ(all(KvelBlend::WithSoftMaskClipping(inverted, true, context)), 0.0f);
    EXPECT_FALSE(KvelBlend::AsSoftMask(KvelBlend::WithSoftMaskClipping(fresh, true, context))->IsInverted());
    // Starting from null, the operation makes a stencil mask without a source, so code that uses
    // the source must expect null.
    const auto stencil = KvelBlend::WithStencilInverted(nullptr, true, context);
    EXPECT_TRUE(KvelBlend::AsStencilMask(stencil)->IsInverted());
    EXPECT_EQ(KvelBlend::AsStencilMask(stencil)->GetMaskSource(), nullptr);
}

namespace {

// A compound of one polygon through the points (closed unless it is a line).
KvelObj::Compound* PolygonCompound(const std::vector<KvelObj::Point>& points, bool closed = true) {
    // A static local runs the initialization once, at the first polygon, and the comma expression
    // turns the call into a value. It has to happen before the builder is used.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    KvelObj::PathBuilder builder;
    // The first point is read without a check, so the list must hold at least one. The caller
    // receives a new compound and passes it on to the object that takes it in.
    builder.MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    return new KvelObj::Compound(KvelObj::AsOutline(closed ? builder.Close() : builder.Finish()));
}

std::vector<KvelObj::Compound*> CompoundsOf(Transformable& object, int32_t kinds) {
    std::vector<KvelObj::Compound*> out;
    // Both iterators get the same kinds, since they must describe the same filtered walk to meet
    // at its end. In these tests 1 selects the source geometry and 4 its page-space copies.
    for (auto at = object.CompoundsBegin(kinds, 1.0), end = object.CompoundsEnd(kinds, 1.0); at != end; ++at)
        out.push_back(*at);
    return out;
}

void ExpectBox(const KvelObj::Rectangle& box, int32_t x, int32_t y, int32_t width, int32_t height) {
    EXPECT_EQ(box.x.value, x);
    EXPECT_EQ(box.y.value, y);
    EXPECT_EQ(box.width.value, width);
    EXPECT_EQ(box.height.value, height);
}

}  // namespace

TEST(TransformableTest, AGroupsTransformationReachesItsChildrenThroughItself) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* path = new Path;
    group->AddObject(path);
    const KvelObj::Transformation own(1, 0, 0, 1, 10, 0);
    path->SetTransformation(own, Transformable::kEverything);
    path->AddSourceGeometry(PolygonCompound({{0, 0}, {400, 0}, {400, 300}}));
    ExpectBox(path->GetBoundingBox(4, 1.0), 10, 0, 400, 300);
    group->SetTransformation(KvelObj::Transformation(2, 0, 0, 2, 0, 0), Transformable::kEverything);
    // The group keeps its own matrix and does not rewrite the child's. The child is just marked
    // out of date, so that its page-space geometry is rebuilt when it is next needed.
    EXPECT_TRUE(path->GetTransformation() == own);
    EXPECT_TRUE(path->IsTransformedGeometryOutOfDate());
    // The child's page-space box doubles through the group's scale.
    ExpectBox(path->GetBoundingBox(4, 1.0), 20, 0, 800, 600);
    ExpectBox(group->GetBoundingBox(4, 1.0), 20, 0, 800, 600);
    // The group's scale is applied after the child's shift, so the shift of 10 becomes 20 and the
    // scale is 2.
    EXPECT_TRUE(path->GetAbsoluteTransformation() == KvelObj::Transformation(2, 0, 0, 2, 20, 0));
    // An equal value (a few units in the last place away) changes nothing.
    path->SetTransformedGeometryOutOfDate(false);
    // The first coefficient is the next double above 1. The comparison tolerates this, so neither
    // the value nor the flag changes and no rebuild follows.
    path->SetTransformation(KvelObj::Transformation(std::nextafter(1.0, 2.0), 0, 0, 1, 10, 0), Transformable::kEverything);
    EXPECT_FALSE(path->IsTransformedGeometryOutOfDate());
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(path->Clone(context));
    EXPECT_TRUE(static_cast<Transformable&>(*copy).GetTransformation() == own);
    EXPECT_TRUE(static_cast<Transformable&>(*copy).IsTransformedGeometryOutOfDate());
}

TEST(TransformableTest, AScaleToZeroCanBeUndone) {
    Path path;
    const KvelObj::Transformation before(1, 0, 0, 1, 5, 5);
    path.SetTransformation(before, Transformable::kEverything);
    path.SetTransformation(KvelObj::Transformation(0, 0, 0, 0, 5, 5), Transformable::kEverything);
    // Clears the flag left by the change to zero, so the final check shows that setting the
    // earlier matrix again counts as a change of its own.
    path.SetTransformedGeometryOutOfDate(false);
    path.SetTransformation(before, Transformable::kEverything);
    EXPECT_TRUE(path.GetTransformation() == before);
    EXPECT_TRUE(path.IsTransformedGeometryOutOfDate());
}

TEST(TransformableTest, MasksFollowTheObjectOnlyWithTheMasksFlag) {
    auto form = std::make_shared<FormContent>();
    auto* artwork = new Path;
    form->AddObject(artwork);
    Path masked;
    masked.SetTransparency(std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false,
                                                                 form, KvelColor::TintList(0.0f), false, false));
    const KvelObj::Transformation shift(1, 0, 0, 1, 100, 0);
    // With geometry only, the mask's artwork stays where it is while the object moves by 100.
    masked.SetTransformation(shift, Transformable::kGeometryOnly);
    EXPECT_TRUE(artwork->GetTransformation().IsIdentity());
    // Going from a shift of 100 back to none is a change of -100, and the masks flag applies that
    // change to the artwork. It had not moved before, so it ends at -100 and not at the identity.
    masked.SetTransformation(KvelObj::Transformation(), Transformable::kMasks);
    EXPECT_TRUE(artwork->GetTransformation() == KvelObj::Transformation(1, 0, 0, 1, -100, 0));
    Path stenciled;
    stenciled.SetTransparency(
        std::make_shared<KvelBlend::StencilMask>(nullptr, KvelObj::Transformation(2, 0, 0, 2, 0, 0), false));
    // The stencil mask keeps its placement in a matrix of its own. The shift is applied after its
    // scale, so the scale of 2 stays and the offset becomes 100 instead of 200.
    stenciled.SetTransformation(shift, Transformable::kEverything);
    EXPECT_TRUE(KvelBlend::AsStencilMask(stenciled.GetTransparency())->GetTransformation() ==
                KvelObj::Transformation(2, 0, 0, 2, 100, 0));
}

TEST(TransformableTest, SourceGeometryIsKeptAndItsPageSpaceCopyBuiltOnDemand) {
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    path->SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 100, 50), Transformable::kEverything);
    KvelObj::Compound* source = PolygonCompound({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}});
    path->AddSourceGeometry(source);
    // Adding geometry builds nothing yet. It marks the page-space copies out of date, and the
    // first request for a box or for compounds builds them.
    EXPECT_TRUE(path->IsTransformedGeometryOutOfDate());
    EXPECT_EQ(source->flags & 0x10000000u, 0x10000000u);
    EXPECT_EQ(path->head, source);
    EXPECT_TRUE(Children(*path).empty());
    // The box for kind 1 is in the object's own space, without the shift of 100 and 50. The call
    // still brings the transformed copies up to date, as the next check shows.
    ExpectBox(path->GetBoundingBox(1, 1.0), 0, 0, 1000, 500);
    EXPECT_FALSE(path->IsTransformedGeometryOutOfDate());
    ExpectBox(path->GetBoundingBox(4, 1.0), 100, 50, 1000, 500);
    const std::vector<KvelObj::Compound*> transformed = CompoundsOf(*path, 4);
    ASSERT_EQ(transformed.size(), 1u);
    // The copy is linked directly after its source in the same child list, so code that walks the
    // raw list meets both and must tell them apart by their flags.
    EXPECT_EQ(source->next, transformed[0]);
    EXPECT_EQ(transformed[0]->flags & 0x14400000u, 0x4400000u);
    // The copy records the matrix it was built with, which here is the object's absolute
    // transformation.
    EXPECT_TRUE(transformed[0]->GetTransformation() == path->GetAbsoluteTransformation());
    EXPECT_EQ(CompoundsOf(*path, 1), std::vector<KvelObj::Compound*>{source});
    // Only a change rebuilds the copies.
    path->UpdateTransformedGeometry();
    // Compares the pointers, so it would fail if the update had replaced the copies by equal new
    // ones.
    EXPECT_EQ(CompoundsOf(*path, 4), transformed);
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(path->Clone(context));
    auto& copied = static_cast<Transformable&>(*copy);
    EXPECT_TRUE(copied.IsTransformedGeometryOutOfDate());
    ExpectBox(copied.GetBoundingBox(4, 1.0), 100, 50, 1000, 500);
    // The clone ends up with one transformed compound, not two. Copies made for the original are
    // not left beside the ones it builds for itself.
    EXPECT_EQ(CompoundsOf(copied, 4).size(), 1u);
    EXPECT_EQ(CompoundsOf(copied, 1).size(), 1u);
    // Drops the page-space copies and leaves the source geometry, from which they can be built
    // again.
    path->ClearTransformedGeometry();
    EXPECT_TRUE(CompoundsOf(*path, 4).empty());
    EXPECT_EQ(CompoundsOf(*path, 1).size(), 1u);

    // No compound only marks the geometry changed; the reported form also
    // marks the content's source modified.
    path->SetTransformedGeometryOutOfDate(false);
    path->AddSourceGeometry(nullptr);
    EXPECT_TRUE(path->IsTransformedGeometryOutOfDate());
    content.GetSource()->ClearChanges(PdfContent::kModified);
    // The content was just marked clean, so the check below proves that this form reports the
    // change by itself.
    path->AddSourceGeometryReported(PolygonCompound({{2000, 0}, {3000, 0}, {3000, 1000}}));
    EXPECT_TRUE(content.GetSource()->IsModified());
    // The two sources together span 0 to 3000 by 0 to 1000, and the matrix shifts that by 100 and
    // 50.
    ExpectBox(path->GetBoundingBox(4, 1.0), 100, 50, 3000, 1000);
    EXPECT_EQ(CompoundsOf(*path, 4).size(), 2u);
    content.GetSource()->ClearChanges(PdfContent::kModified);
    path->ClearSourceGeometryReported();
    EXPECT_TRUE(content.GetSource()->IsModified());
    EXPECT_TRUE(CompoundsOf(*path, 1).empty());
    EXPECT_TRUE(path->GetBoundingBox(1, 1.0).IsEmpty());
    EXPECT_TRUE(path->GetBoundingBox(4, 1.0).IsEmpty());
    // Clearing the source geometry removes the transformed copies as well, so the child list is
    // empty again.
    EXPECT_EQ(path->head, nullptr);
    EXPECT_TRUE(path->GetBoundingBox(16, 1.0).IsEmpty());
}

TEST(TransformableTest, AStraightLineStillCoversAnArea) {
    Path horizontal;
    horizontal.AddSourceGeometry(PolygonCompound({{0, 0}, {1000, 0}}, false));
    // The line has no height, so the box is widened by 1 in both directions: 1000 by 0 becomes
    // 1001 by 1. Without this it would be empty and the line would be lost to tests on area.
    ExpectBox(horizontal.GetBoundingBox(4, 1.0), 0, 0, 1001, 1);
    Path vertical;
    vertical.AddSourceGeometry(PolygonCompound({{5, 0}, {5, 700}}, false));
    vertical.SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 0, -100), Transformable::kEverything);
    // The same rule for a vertical line: 0 by 700 becomes 1 by 701, and the shift moves its lower
    // end to -100.
    ExpectBox(vertical.GetBoundingBox(4, 1.0), 5, -100, 1, 701);
}

TEST(TransformableTest, AScaleToZeroAndBackGivesTheSameGeometry) {
    Path path;
    path.AddSourceGeometry(PolygonCompound({{0, 0}, {1000, 0}, {1000, 1000}}));
    path.SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 5, 5), Transformable::kEverything);
    const KvelObj::Rectangle before = path.GetBoundingBox(4, 1.0);
    path.SetTransformation(KvelObj::Transformation(0, 0, 0, 0, 5, 5), Transformable::kEverything);
    // All points fall on (5, 5), and the empty extent is widened to 1 by 1, as for a straight
    // line.
    ExpectBox(path.GetBoundingBox(4, 1.0), 5, 5, 1, 1);
    // The copies are built from the untouched source geometry and not from the collapsed ones, so
    // the original box comes back exactly. The check at the end shows that no old copy was left
    // behind.
    path.SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 5, 5), Transformable::kEverything);
    ExpectBox(path.GetBoundingBox(4, 1.0), before.x.value, before.y.value, before.width.value, before.height.value);
    EXPECT_EQ(CompoundsOf(path, 4).size(), 1u);
}

TEST(TransformableTest, AMapToNoCoordinateEndsInAnErrorAndTheNextChangeRebuilds) {
    Path path;
    path.AddSourceGeometry(PolygonCompound({{0, 0}, {1000, 0}, {1000, 1000}}));
    // A coefficient that is not a number gives points without a coordinate, which shows when the
    // geometry is built and not when the matrix is set.
    path.SetTransformation(KvelObj::Transformation(std::nan(""), 0, 0, 1, 0, 0), Transformable::kEverything);
    EXPECT_THROW(path.GetBoundingBox(4, 1.0), std::invalid_argument);
    // The flag is already clear after the failure, so a later request does not run into the same
    // error again. No half-built copy remains, and the next change of the matrix starts a new
    // attempt.
    EXPECT_FALSE(path.IsTransformedGeometryOutOfDate());
    EXPECT_TRUE(CompoundsOf(path, 4).empty());
    path.SetTransformation(KvelObj::Transformation(1, 0, 0, 1, 0, 0), Transformable::kEverything);
    ExpectBox(path.GetBoundingBox(4, 1.0), 0, 0, 1000, 1000);
}

TEST(TransformableTest, SeededNestedTransformationsAgreeWithTheComposedMatrix) {
    std::mt19937 random(287);
    // Every image stays inside the working area.
    std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
    // With coefficients up to 1 and shifts up to 500,000, a coordinate of 100,000 grows to at most
    // 700,000, then 1,900,000 and then 4,300,000 over the three levels.
    std::uniform_real_distribution<double> shift(-500000.0, 500000.0);
    std::uniform_int_distribution<int32_t> coordinate(-100000, 100000);
    auto matrix = [&] {
        // C++ leaves the order in which these arguments are evaluated open, so the same seed may
        // give other matrices with another compiler. The test does not depend on particular
        // values.
        return KvelObj::Transformation(coefficient(random), coefficient(random), coefficient(random),
                                       coefficient(random), shift(random), shift(random));
    };
    for (int n = 0; n < 10000; ++n) {
        Content content;
        auto* outer = new Group;
        content.AddObject(outer);
        auto* inner = new Group;
        outer->AddObject(inner);
        auto* path = new Path;
        inner->AddObject(path);
        const KvelObj::Transformation m[3] = {matrix(), matrix(), matrix()};
        outer->SetTransformation(m[0], Transformable::kEverything);
        inner->SetTransformation(m[1], Transformable::kEverything);
        std::vector<KvelObj::Point> points;
        for (int i = 0; i < 4; ++i) points.push_back({coordinate(random), coordinate(random)});
        path->AddSourceGeometry(PolygonCompound(points));
        // Set after the geometry was added, so the copies must follow changes to the matrix as
        // well as changes to the points.
        path->SetTransformation(m[2], Transformable::kEverything);
        // The composed matrix in long double: outer after inner after own.
        long double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        // Runs from the path's own matrix at index 2 out to the outer group at index 0,
        // multiplying each one onto the result so far.
        for (int level = 2; level >= 0; --level) {
            const KvelObj::Transformation& t = m[level];
            // The new coefficients go into separate variables first, since each of them needs the
            // old values of the pair. Assigning a at once would spoil the computation of nb.
            const long double na = t.a * a + t.c * b, nb = t.b * a + t.d * b;
            const long double nc = t.a * c + t.c * d, nd = t.b * c + t.d * d;
            const long double ne = t.a * e + t.c * f + static_cast<long double>(t.tx);
            const long double nf = t.b * e + t.d * f + static_cast<long double>(t.ty);
            a = na, b = nb, c = nc, d = nd, e = ne, f = nf;
        }
        // The bounds start far outside the working area and the wrong way round, so the first
        // point replaces all four.
        long double left = 1e30L, right = -1e30L, bottom = 1e30L, top = -1e30L;
        for (const KvelObj::Point& p : points) {
            const long double x = a * p.x.value + c * p.y.value + e, y = b * p.x.value + d * p.y.value + f;
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
        const KvelObj::Rectangle box = path->GetBoundingBox(4, 1.0);
        // The box holds whole numbers, so it may differ from the exact value by rounding, and a
        // difference of up to 1 is accepted on each side.
        ASSERT_NEAR(static_cast<double>(box.x.value), static_cast<double>(left), 1.0) << n;
        ASSERT_NEAR(static_cast<double>(box.y.value), static_cast<double>(bottom), 1.0) << n;
        ASSERT_NEAR(static_cast<double>(box.Right()), static_cast<double>(right), 1.0) << n;
        ASSERT_NEAR(static_cast<double>(box.Top()), static_cast<double>(top), 1.0) << n;
    }
}

namespace {

class CountingVisitor : public VisitorBase {
public:
    int objects = 0, contents = 0;
    // The result is true after each increment, so the walk is not cut short and the counts cover
    // everything it reaches.
    bool VisitContentObject(ContentObject&) override { return ++objects > 0; }
    bool VisitContent(Content&) override { return ++contents > 0; }
};

}  // namespace

TEST(SelectionTest, ExtentsAndTheOutermostSelectedObjects) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* inner = new Path;
    group->AddObject(inner);
    auto* top = new Path;
    content.AddObject(top);
    Selection& selection = content.GetSelection();
    CountingVisitor nothing;
    selection.Accept(nothing);
    // The extent is 0 when nothing is selected, 1 when some objects are and 2 when the whole
    // content is, and Accept goes by it.
    EXPECT_EQ(selection.GetExtent(), 0);
    EXPECT_EQ(nothing.objects + nothing.contents, 0);
    // A selected child of an unselected group.
    inner->PushSelection(true);
    // Pushing a selection state on an object does not refresh the content's list, so the test has
    // to mark it stale before asking again.
    selection.MarkStale();
    EXPECT_EQ(selection.GetExtent(), 1);
    EXPECT_EQ(std::vector<Selectable*>(selection.Begin(), selection.End()), std::vector<Selectable*>{inner});
    // A selected group is listed once; the list keeps until marked stale.
    group->PushSelection(true);
    // The group is selected by now, but the list still shows the result of the last build because
    // nobody marked it stale.
    EXPECT_EQ(std::vector<Selectable*>(selection.Begin(), selection.End()), std::vector<Selectable*>{inner});
    selection.MarkStale();
    // Both the group and its child are selected, and just the outermost one is listed. A visitor
    // walking the list would otherwise reach the child twice.
    EXPECT_EQ(std::vector<Selectable*>(selection.Begin(), selection.End()), std::vector<Selectable*>{group});
    // Every top-level object selected: the whole content is walked.
    top->PushSelection(true);
    inner->PopSelection();
    selection.MarkStale();
    // The inner path is no longer selected and the extent is still 2, since the top-level objects
    // alone decide it.
    EXPECT_EQ(selection.GetExtent(), 2);
    CountingVisitor all;
    selection.Accept(all);
    // With everything selected the visitor is sent through the content itself. It sees one content
    // and three objects: the group, its path and the top path.
    EXPECT_EQ(all.contents, 1);
    EXPECT_EQ(all.objects, 3);
}

TEST(SelectionTest, DeletingASelectedObjectMarksTheSelectionStale) {
    Content content;
    auto* object = new Path;
    content.AddObject(object);
    auto* kept = new Path;
    content.AddObject(kept);
    object->PushSelection(true);
    Selection& selection = content.GetSelection();
    // Asking for the extent builds the list, which now holds a pointer to the object that is
    // deleted next.
    EXPECT_EQ(selection.GetExtent(), 1);
    // Deleting marks the selection stale by itself. Without that, the visit below would follow a
    // pointer to freed memory.
    object->Delete();
    CountingVisitor visitor;
    selection.Accept(visitor);
    EXPECT_EQ(visitor.objects, 0);
    EXPECT_EQ(selection.Begin(), selection.End());
    EXPECT_TRUE(selection.GetBoundingBox().IsEmpty());
}

TEST(PdfBindingsTest, RebindingTheBoundPageKeepsItAlive) {
    auto* page = new GOPage;
    {
        PdfPage binding;
        binding.Bind(page);
        // A new page starts with a count of 0, so the binding holds the one reference there is.
        // Releasing it before taking the new one would free the page during the second Bind.
        EXPECT_EQ(page->GetRefCount(), 1);
        binding.Bind(page);  // released only after the new reference is taken
        EXPECT_EQ(page->GetRefCount(), 1);
        GOPage* held = binding.GetPage();
        EXPECT_EQ(held, page);
        EXPECT_EQ(page->GetRefCount(), 2);
        // GetPage adds a reference for its caller, which has to be given back here. Otherwise the
        // page would outlive the binding.
        held->Release();
        EXPECT_TRUE(binding.IsBound());
        binding.SetChanges(0x3);
        binding.ClearDirtyState();
        // Clearing the dirty state of a page binding takes away bit 1 and leaves the others: 3
        // becomes 2. Other bindings clear a different set of bits.
        EXPECT_EQ(binding.GetChanges(), 0x2u);
    }  // the binding's reference was the last one: ASan sees the page freed
}

TEST(PdfBindingsTest, AnnotationPatternAndDocumentBindings) {
    auto annotation = std::make_shared<PdfAnnotation>();
    EXPECT_FALSE(annotation->IsBound());
    annotation->SetChanges(0xF);
    annotation->SetRead(true);
    PdfAnnotation copy;
    copy.CopyFrom(annotation);
    EXPECT_EQ(copy.GetChanges(), 0xFu);
    EXPECT_TRUE(copy.IsRead());
    copy.ClearDirtyState();
    // An annotation binding loses its three low bits here, so 0xF becomes 0x8.
    EXPECT_EQ(copy.GetChanges(), 0x8u);
    PdfPattern pattern;
    EXPECT_FALSE(pattern.IsBound());
    EXPECT_FALSE(pattern.IsInPlace());
    EXPECT_EQ(pattern.GetEngineContent(), nullptr);
    PdfFormContent form;
    // In place does not mean bound: a fresh form content answers true to the first and false to
    // the second, and a fresh pattern answers false to both.
    EXPECT_TRUE(form.IsInPlace());
    EXPECT_FALSE(form.IsBound());
    EXPECT_EQ(form.GetEngineContent(), nullptr);
    PdfDocument document;
    static int engineDocument;
    document.Bind(reinterpret_cast<GODocument*>(&engineDocument), true, false);
    EXPECT_TRUE(document.IsBound());
    EXPECT_TRUE(document.IsBoundFlag());
    document.Unbind();
    EXPECT_FALSE(document.IsBound());
    EXPECT_TRUE(document.IsBoundFlag());  // the flags stay
}

TEST(ContentTest, TheReaderGetsTheStatusReporterWithItsPhase) {
    KvelSys::StatusReporting status;
    KvelSys::StatusReporting* seen = nullptr;
    ScriptedReader reader([&](Content& content, GOContent*, GODocument*, KvelSys::StatusReporting* reporter) {
        seen = reporter;
        ReadObjects(content, 1);
    });
    Content content;
    Bind(content);
    // The reporter is handed to the reader as the same pointer. The content sets the phase text
    // itself, which appears as its key because there is no table entry for it.
    content.EnsureParsed(&status);
    EXPECT_EQ(seen, &status);
    EXPECT_EQ(status.GetStatusText(), AnsiStringToUni16("STATUS_READING"));
    EXPECT_EQ(content.GetObjectCount(), 1u);
}
