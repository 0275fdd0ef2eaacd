// Copying in-memory objects into a document, cloning them, and the handle
// operations that change which object a handle holds.
#include <gtest/gtest.h>

#include <vector>

#include "GAException.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

// Builds small values in the test document and checks, by object identity, creation mode and
// contents, which operations put another object into a handle and which leave the one it has.
// CopyOf calls CopyTo on the object behind a handle; the other tests go through Clone, ChangeMode,
// UseEquivalent, MergeInto and Reload, which change the handle they are called on, so a second
// handle is kept for comparison. FixedCloneStrategy supplies the decision for the children, and
// the equivalent and reload tests prepare the answers of the document's object factory before the
// call.
class GACloneCopyTest : public ObjectLayerTest {
protected:
    // CopyTo returns a bare implementation object, which Attach puts into the handle. The table of
    // visited objects starts empty on each call, so two calls never share entries.
    GAObject CopyOf(const GAObject& source, int32_t mode) {
        GACopyTable visited(7);
        GAObject copy;
        copy.Attach(source.GetObjectImp()->CopyTo(mode, fDoc, visited));
        return copy;
    }
};

// The source mixes a nested array, a null element and a flagged string, because the rule has to
// hold below the top level as well: the array and the number inside it are checked for their mode
// too.
TEST_F(GACloneCopyTest, CopyToMakesDirectDocumentObjectsWhateverTheMode) {
    const GADict dict(fDoc, kGAInline);
    const GAArray array(fDoc, kGAInline);
    const GAString hex(fDoc, Bytes("\x01\x02"), kGAInline);
    // Set on the source so that its loss in the copy can be seen further down.
    hex.SetHex(true);
    array.Append(GANumber(fDoc, 1.5, kGAInline));
    array.Append(GAObject());
    array.Append(hex);
    dict.Put(GName("Arr"), array);
    dict.Put(GName("On"), GABool(fDoc, true, kGAInline));
    dict.Put(GName("Nm"), GAName(fDoc, Bytes("X"), kGAInline));

    // Indirect is asked for on purpose: a copy that honoured the mode would fail the next check.
    const GAObject copy = CopyOf(dict, kGAIndirect);
    EXPECT_EQ(copy.GetCreationMode(), kGADirect);
    EXPECT_FALSE(copy.IsInline());
    const GADict copied(copy);
    EXPECT_EQ(copied.GetCount(), 3);
    GAArray arrayCopy;
    copied.GetArray(arrayCopy, GName("Arr"));
    EXPECT_FALSE(arrayCopy.IsSameObject(array));
    EXPECT_EQ(arrayCopy.GetCreationMode(), kGADirect);
    ASSERT_EQ(arrayCopy.GetCount(), 3);
    GANumber number;
    arrayCopy.GetNumber(number, 0);
    EXPECT_EQ(number.GetValue(), 1.5);
    EXPECT_EQ(number.GetCreationMode(), kGADirect);
    GAObject element;
    arrayCopy.Get(element, 1);
    EXPECT_TRUE(element.IsSameObject(GAObject()));  // the null object copies to itself
    GAString string;
    arrayCopy.GetString(string, 2);
    EXPECT_FALSE(string.IsHex());  // the copy is a literal string
    GBuffer bytes;
    string.GetBytes(bytes);
    EXPECT_EQ(Str(bytes), "\x01\x02");
    GABool flag;
    copied.GetBool(flag, GName("On"));
    EXPECT_TRUE(flag.GetValue());
    GAName name;
    copied.GetName(name, GName("Nm"));
    EXPECT_TRUE(name.Equals("X"));
}

// Unlike CopyTo in the test above, Clone keeps an in-memory string in memory and its hex flag set,
// even when the clone goes into another document.
TEST_F(GACloneCopyTest, CloneKeepsTheInlineFamilyAndTheHexFlag) {
    const GAString hex(fDoc, Bytes("ab"), kGAInline);
    hex.SetHex(true);
    GADoc target;
    target.Open();
    FixedCloneStrategy deep(kGACloneChild);
    GAObject clone(hex);
    // The handle starts on the source and ends on the clone, while `hex` still holds the source
    // for the identity check.
    clone.Clone(deep, target);
    EXPECT_FALSE(clone.IsSameObject(hex));
    EXPECT_TRUE(clone.IsInline());
    EXPECT_TRUE(clone.GetDoc().IsSameObject(target));
    EXPECT_TRUE(GAString(clone).IsHex());
    target.Close();
}

TEST_F(GACloneCopyTest, ArrayCloneFollowsTheDecisions) {
    const GAArray source(fDoc, kGAInline);
    // Kept in a handle of its own, so that identity can be checked after the array has been
    // cloned.
    const GANumber one(fDoc, 1, kGAInline);
    source.Append(one);
    source.Append(GANumber(fDoc, 2, kGAInline));

    FixedCloneStrategy cloneAll(kGACloneChild);
    GAObject clone(source);
    clone.Clone(cloneAll, fDoc);
    EXPECT_EQ(Numbers(GAArray(clone)), (std::vector<double>{1, 2}));
    GAObject element;
    GAArray(clone).Get(element, 0);
    EXPECT_FALSE(element.IsSameObject(one));
    EXPECT_TRUE(element.IsInline());

    // The same replacement answers for each child, so {1, 2} becomes {7, 7}.
    FixedCloneStrategy replace(kGAReplaceChild);
    replace.fReplacement = GANumber(fDoc, 7, kGAInline);
    // The previous Clone left the handle on its result, so it has to be set back to the source
    // first.
    clone = source;
    clone.Clone(replace, fDoc);
    EXPECT_EQ(Numbers(GAArray(clone)), (std::vector<double>{7, 7}));
    // Replaced children are recorded as well, one pair for each of the two elements: the source
    // element first, what took its place second.
    ASSERT_EQ(replace.recorded.size(), 2u);
    EXPECT_TRUE(replace.recorded[0].first.IsSameObject(one));
    EXPECT_TRUE(replace.recorded[0].second.IsSameObject(replace.fReplacement));

    // Shared and skipped children are left out.
    for (int32_t decision : {kGAShareChild, kGASkipChild}) {
        FixedCloneStrategy leaveOut(decision);
        clone = source;
        clone.Clone(leaveOut, fDoc);
        EXPECT_EQ(GAArray(clone).GetCount(), 0);
    }
}

// A skipped element keeps its position when a later one is stored: 2 goes to index 1, and index 0
// is left as null, which Numbers gives as -1. When all elements are skipped, as in the test above,
// nothing is stored and the count is 0.
TEST_F(GACloneCopyTest, SkippedPositionFollowedByAStoredOneIsNull) {
    class SkipFirst : public FixedCloneStrategy {
    public:
        SkipFirst() : FixedCloneStrategy(kGACloneChild) {}
        // Counts the calls, so it relies on the array asking for its elements in order, once each.
        int32_t DecideElement(const GAObject&) override { return fCalls++ == 0 ? kGASkipChild : kGACloneChild; }
        int fCalls = 0;
    } strategy;
    const GAArray source(fDoc, kGAInline);
    source.Append(GANumber(fDoc, 1, kGAInline));
    source.Append(GANumber(fDoc, 2, kGAInline));
    GAObject clone(source);
    clone.Clone(strategy, fDoc);
    EXPECT_EQ(Numbers(GAArray(clone)), (std::vector<double>{-1, 2}));
}

TEST_F(GACloneCopyTest, DictionaryCloneFollowsTheDecisions) {
    const GADict source(fDoc, kGAInline);
    source.Put(GName("A"), GANumber(fDoc, 1, kGAInline));
    source.Put(GName("B"), GABool(fDoc, false, kGAInline));
    FixedCloneStrategy cloneAll(kGACloneChild);
    GAObject clone(source);
    clone.Clone(cloneAll, fDoc);
    EXPECT_TRUE(clone.IsInline());
    EXPECT_EQ(GADict(clone).GetCount(), 2);
    GANumber a;
    GADict(clone).GetNumber(a, GName("A"));
    EXPECT_EQ(a.GetValue(), 1);

    FixedCloneStrategy skip(kGASkipChild);
    clone = source;
    clone.Clone(skip, fDoc);
    // Skipped entries leave no key behind, so the dictionary comes out empty.
    EXPECT_EQ(GADict(clone).GetCount(), 0);
}

// What counts is whether the object is in memory or not: asking for the family it already belongs
// to keeps the object, asking for the other one makes a copy with the same value.
TEST_F(GACloneCopyTest, ChangeModeCopiesIntoTheOtherFamilyOnly) {
    GAObject value = GANumber(fDoc, 4, kGAInline);
    const GAObject original = value;
    value.ChangeMode(kGAInline, fDoc);  // already in memory
    EXPECT_TRUE(value.IsSameObject(original));
    value.ChangeMode(kGAIndirect, fDoc);
    EXPECT_FALSE(value.IsSameObject(original));
    EXPECT_FALSE(value.IsInline());
    EXPECT_EQ(GANumber(value).GetValue(), 4);
}

TEST_F(GACloneCopyTest, UseEquivalentAppliesToIndirectObjectsAndContainers) {
    // The cast holds only while the test document is opened with a TestObjectFactory.
    auto* factory = static_cast<TestObjectFactory*>(fDoc.GetObjectFactory());
    const GADict equivalent(fDoc, kGAIndirect);
    // From here on the factory has an equivalent to offer, so a handle that keeps its object shows
    // that the offer was not taken up.
    factory->fEquivalent = equivalent;

    GAObject number = GANumber(fDoc, 1, kGADirect);
    const GAObject before = number;
    number.UseEquivalent();  // a direct number is left alone
    EXPECT_TRUE(number.IsSameObject(before));

    GAObject dict = GADict(fDoc, kGADirect);
    dict.UseEquivalent();
    EXPECT_TRUE(dict.IsSameObject(equivalent));

    // The same kind of value as the direct number above, but indirect, and now it is exchanged:
    // for a number the mode decides, while the dictionary was exchanged although direct.
    GAObject indirectNumber = GANumber(fDoc, 1, kGAIndirect);
    indirectNumber.UseEquivalent();
    EXPECT_TRUE(indirectNumber.IsSameObject(equivalent));

    // With no equivalent to offer, even a container keeps its object.
    factory->fEquivalent.Reset();
    GAObject kept = GADict(fDoc, kGADirect);
    const GAObject keptBefore = kept;
    kept.UseEquivalent();
    EXPECT_TRUE(kept.IsSameObject(keptBefore));
}

TEST_F(GACloneCopyTest, MergeIntoReusesAnEquivalentOfTheTarget) {
    auto* factory = static_cast<TestObjectFactory*>(fDoc.GetObjectFactory());
    const GADict existing(fDoc, kGAIndirect);
    FixedCloneStrategy strategy(kGACloneChild);

    GAObject indirect = GADict(fDoc, kGAIndirect);
    factory->fEquivalent = existing;
    indirect.MergeInto(strategy, fDoc);
    EXPECT_TRUE(indirect.IsSameObject(existing));

    // A direct (here: in-memory) object is simply cloned.
    GAObject direct = GADict(fDoc, kGAInline);
    // The factory still offers `existing`, so the last check shows that the in-memory dictionary
    // was cloned without using that offer.
    const GAObject directBefore = direct;
    direct.MergeInto(strategy, fDoc);
    EXPECT_FALSE(direct.IsSameObject(directBefore));
    EXPECT_FALSE(direct.IsSameObject(existing));
}

TEST_F(GACloneCopyTest, ReloadAsksTheFactoryForTheObjectAgain) {
    auto* factory = static_cast<TestObjectFactory*>(fDoc.GetObjectFactory());
    const GADict fresh(fDoc, kGAIndirect);
    factory->fReloaded = fresh;
    GAObject object = GADict(fDoc, kGAIndirect);
    // Read before Reload, because afterwards the handle holds the fresh object and the number of
    // the old one could no longer be asked for through it.
    const uint32_t number = object.GetObjectNumber();
    object.Reload();
    EXPECT_TRUE(object.IsSameObject(fresh));
    ASSERT_EQ(factory->fReloads.size(), 1u);
    EXPECT_EQ(factory->fReloads[0].first, number);
    EXPECT_EQ(factory->fReloads[0].second, 0);
}
