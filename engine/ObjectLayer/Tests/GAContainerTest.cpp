// The container contract of in-memory arrays and dictionaries and their
// iterators.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GAArrayIterator.h"
#include "GADictInlineImp.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

// Each call makes a new object, so two calls with the same value give handles that are equal in
// value but not in identity. A test that must find its element again has to keep the handle.
GANumber Num(const GADoc& doc, double v) { return GANumber(doc, v, kGAInline); }

}  // namespace

class GAContainerTest : public ObjectLayerTest {};

// Put at 5 in an empty array gives a count of 6: indexes 0 to 4 are filled up and the value lands
// at 5.
TEST_F(GAContainerTest, PutPadsWithNullObjects) {
    const GAArray array(fDoc, kGAInline);
    const GANumber v = Num(fDoc, 9);
    array.Put(5, v);
    ASSERT_EQ(array.GetCount(), 6);
    GAObject element;
    for (int i = 0; i < 5; ++i) {
        array.Get(element, i);
        // A default-made handle stands for the null object. IsSameObject compares identity, so the
        // padding must be that very object and not merely something of type null.
        EXPECT_TRUE(element.IsSameObject(GAObject())) << i;
    }
    array.Get(element, 5);
    EXPECT_TRUE(element.IsSameObject(v));
    // Put inside the array replaces in place.
    array.Put(2, v);
    EXPECT_EQ(array.GetCount(), 6);
    array.Get(element, 2);
    EXPECT_TRUE(element.IsSameObject(v));
}

TEST_F(GAContainerTest, GetPastTheEndGivesTheNullObject) {
    const GAArray array(fDoc, kGAInline);
    array.Append(Num(fDoc, 1));
    // The handle starts out with a number so that the test shows Get overwriting it. A Get that
    // left its argument alone for a bad index would fail here.
    GAObject element = Num(fDoc, 2);
    array.Get(element, 1);
    EXPECT_TRUE(element.IsSameObject(GAObject()));
    array.Get(element, 100);
    EXPECT_EQ(element.GetType(), kGANull);
    array.Get(element, -1);
    EXPECT_EQ(element.GetType(), kGANull);
    // The typed getters therefore throw.
    GANumber number;
    EXPECT_THROW(array.GetNumber(number, 1), GAExWrongObjectType);
    array.GetNumber(number, 0);
    EXPECT_EQ(number.GetValue(), 1);
    GADict dict;
    // Index 0 exists but holds a number. The typed getters check the type of the element, not just
    // that there is one.
    EXPECT_THROW(array.GetDict(dict, 0), GAExWrongObjectType);
}

TEST_F(GAContainerTest, InsertShiftsOrAppends) {
    const GAArray array(fDoc, kGAInline);
    array.Insert(0, Num(fDoc, 1));  // at the count: appends
    array.Insert(1, Num(fDoc, 3));
    // The count is 2 here, so index 1 is inside: the 3 moves up to index 2 and the 2 takes its
    // place.
    array.Insert(1, Num(fDoc, 2));
    array.Insert(0, Num(fDoc, 0));
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2, 3}));
    array.Insert(6, Num(fDoc, 6));  // past the count: padded as by Put
    // Numbers shows a null element as -1. The count was 4, so indexes 4 and 5 are padding, the 6
    // lands at index 6 and the count becomes 7.
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2, 3, -1, -1, 6}));
    // The implementation's own Insert past the count puts the value at the index.
    array.GetObjectImp()->AsArray()->Insert(8, Num(fDoc, 8));
    // The count was 7, so only index 7 is padding and the 8 lands at index 8. That makes nine
    // elements, and the Append that follows makes ten.
    EXPECT_EQ(Numbers(array), (std::vector<double>{0, 1, 2, 3, -1, -1, 6, -1, 8}));
    array.GetObjectImp()->AsArray()->Append(Num(fDoc, 9));
    EXPECT_EQ(array.GetCount(), 10);
}

TEST_F(GAContainerTest, RemoveByIdentity) {
    const GAArray array(fDoc, kGAInline);
    const GANumber a = Num(fDoc, 5);
    const GANumber b = Num(fDoc, 5);  // equal value, another object
    array.Append(a);
    array.Append(b);
    array.Append(a);
    // b sits between two references to a. A search by value would take the first a instead and
    // leave b at index 0, which the identity checks below would notice.
    array.Remove(b);
    EXPECT_EQ(array.GetCount(), 2);
    GAObject element;
    array.Get(element, 0);
    EXPECT_TRUE(element.IsSameObject(a));
    array.Get(element, 1);
    EXPECT_TRUE(element.IsSameObject(a));
    array.Remove(Num(fDoc, 5));  // not in the array
    EXPECT_EQ(array.GetCount(), 2);
    array.Remove(a);  // the first one
    EXPECT_EQ(array.GetCount(), 1);
}

TEST_F(GAContainerTest, RemoveAtOutsideDoesNothing) {
    const GAArray array(fDoc, kGAInline);
    array.Append(Num(fDoc, 1));
    // Index 1 equals the count and is the first one outside, the likeliest slip in a bounds check.
    // Unlike Put and Insert, RemoveAt does not pad.
    array.RemoveAt(1);
    array.RemoveAt(-1);
    array.RemoveAt(7);
    EXPECT_EQ(array.GetCount(), 1);
    array.RemoveAt(0);
    EXPECT_EQ(array.GetCount(), 0);
}

TEST_F(GAContainerTest, ElementsAreCountedReferences) {
    const GAArray array(fDoc, kGAInline);
    const GANumber v = Num(fDoc, 1);
    // The handle v holds references of its own, so the checks compare against this starting value
    // and not against a fixed number.
    const int32_t base = v.GetObjectImp()->GetRefCount();
    array.Append(v);
    // The same object may stand in an array twice. Each place holds its own reference, hence base
    // + 2.
    array.Append(v);
    EXPECT_EQ(v.GetObjectImp()->GetRefCount(), base + 2);
    // Replacing an element gives back the reference of the old one. The second place still holds
    // v, so one of the two remains.
    array.Put(0, Num(fDoc, 2));
    EXPECT_EQ(v.GetObjectImp()->GetRefCount(), base + 1);
    array.Clear();
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(v.GetObjectImp()->GetRefCount(), base);

    const GADict dict(fDoc, kGAInline);
    dict.Put(GName("A"), v);
    EXPECT_EQ(v.GetObjectImp()->GetRefCount(), base + 1);
    // Putting a new value under an existing key must release the old value as well, or v would
    // stay at base + 1.
    dict.Put(GName("A"), Num(fDoc, 3));
    EXPECT_EQ(v.GetObjectImp()->GetRefCount(), base);
}

TEST_F(GAContainerTest, EmptyHandleIsStoredAsNull) {
    const GAArray array(fDoc, kGAInline);
    // A default-made typed handle refers to no object. What is read back has the type null, not
    // that of the handle class.
    array.Append(GADict());
    GAObject element;
    array.Get(element, 0);
    EXPECT_EQ(element.GetType(), kGANull);
    const GADict dict(fDoc, kGAInline);
    dict.Put(GName("K"), GAArray());
    dict.Get(element, GName("K"));
    EXPECT_EQ(element.GetType(), kGANull);
}

TEST_F(GAContainerTest, DictionaryEntries) {
    const GADict dict(fDoc, kGAInline);
    const GName a("A");
    const GName b("B");
    EXPECT_EQ(dict.GetCount(), 0);
    // As with arrays, a lookup that finds nothing must overwrite the handle, so it starts with a
    // value that would give a stale result away.
    GAObject value = Num(fDoc, 1);
    dict.Get(value, a);
    EXPECT_TRUE(value.IsSameObject(GAObject()));
    GADict nested;
    EXPECT_THROW(dict.GetDict(nested, a), GAExWrongObjectType);

    dict.Put(a, Num(fDoc, 1));
    dict.Put(b, GAObject());  // an in-memory dictionary keeps a null value
    EXPECT_EQ(dict.GetCount(), 2);
    EXPECT_TRUE(dict.Has(b));
    dict.Put(a, Num(fDoc, 2));  // replaced in place
    EXPECT_EQ(dict.GetCount(), 2);
    GANumber number;
    dict.GetNumber(number, a);
    EXPECT_EQ(number.GetValue(), 2);
    dict.Remove(a);
    // Removing a key that is not there is no error and leaves the count alone.
    dict.Remove(GName("Absent"));
    EXPECT_FALSE(dict.Has(a));
    // Only b is left. Its value is null, yet it counts as an entry until Clear.
    EXPECT_EQ(dict.GetCount(), 1);
    dict.Clear();
    EXPECT_EQ(dict.GetCount(), 0);
    EXPECT_FALSE(dict.Has(b));
}

TEST_F(GAContainerTest, DictionaryGrowsAtThreeQuarters) {
    const GADict dict(fDoc, kGAInline);
    // GetSlotCount belongs to the in-memory implementation. The cast holds only because the
    // dictionary was made with kGAInline.
    const GADictInlineImp* imp = static_cast<GADictInlineImp*>(dict.GetObjectImp()->AsDict());
    EXPECT_EQ(imp->GetSlotCount(), 7);
    const char* keys[] = {"K1", "K2", "K3", "K4", "K5"};
    // Three quarters of 7 is 5.25, cut to 5 in whole numbers. Four entries stay below that, so the
    // table keeps its 7 slots.
    for (int i = 0; i < 4; ++i) dict.Put(GName(keys[i]), Num(fDoc, i));
    EXPECT_EQ(imp->GetSlotCount(), 7);
    dict.Put(GName(keys[4]), Num(fDoc, 4));  // the count reaches 5 = 3/4 of 7
    EXPECT_EQ(imp->GetSlotCount(), 23);
    // A key's slot depends on the slot count, so growing has to place the entries anew. Each key
    // must still lead to its own value afterwards.
    for (int i = 0; i < 5; ++i) {
        GANumber n;
        dict.GetNumber(n, GName(keys[i]));
        EXPECT_EQ(n.GetValue(), i);
    }
}

TEST_F(GAContainerTest, DictionaryIteratesInSlotOrderEachKeyOnce) {
    const GADict dict(fDoc, kGAInline);
    // Slots follow the byte hash of the key text, not the order of adding.
    const char* order[] = {"C", "A", "O", "H", "B"};
    for (const char* k : order) dict.Put(GName(k), GABool(fDoc, true, kGAInline));
    // The slot numbers worked out below use 23 as the divisor, so the test stops here if the five
    // entries did not make the table grow to that size.
    ASSERT_EQ(static_cast<GADictInlineImp*>(dict.GetObjectImp()->AsDict())->GetSlotCount(), 23);
    std::vector<std::string> seen;
    std::vector<uint32_t> slots;
    GADictIterator it(dict);
    GName key("");
    GAObject value;
    while (it.Next(key, value)) {
        seen.push_back(Str(key.GetText()));
        // This repeats the dictionary's own placing: the hash of the key, looked up by its ID,
        // modulo the slot count.
        slots.push_back(GName::GetHashTable()[key.GetID()] % 23);
        EXPECT_EQ(value.GetType(), kGABool);
    }
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), (std::set<std::string>{"A", "B", "C", "H", "O"}));
    // The set above would hide a key that came twice. The size of the list shows that none did.
    EXPECT_EQ(seen.size(), 5u);
    // is_sorted accepts equal neighbours, so two keys that share a slot do not fail the test.
    EXPECT_TRUE(std::is_sorted(slots.begin(), slots.end()));
    EXPECT_FALSE(it.Next(key, value));
    EXPECT_FALSE(it.NextKey(key));  // stays at the end

    // NextKey and NextValue each move one entry on.
    GADictIterator walk(dict);
    ASSERT_TRUE(walk.NextKey(key));
    EXPECT_EQ(Str(key.GetText()), seen[0]);
    // This steps over the entry of seen[1] and hands out only its value, which is why the next key
    // is seen[2].
    ASSERT_TRUE(walk.NextValue(value));
    ASSERT_TRUE(walk.NextKey(key));
    EXPECT_EQ(Str(key.GetText()), seen[2]);
}

TEST_F(GAContainerTest, DictionaryCountsOpenIterators) {
    const GADict dict(fDoc, kGAInline);
    const GADictInlineImp* imp = static_cast<GADictInlineImp*>(dict.GetObjectImp()->AsDict());
    {
        // The block ends the life of both iterators before the second check, so their destructors
        // must have taken the count from 2 back to 0.
        GADictIterator a(dict);
        GADictIterator b(dict);
        EXPECT_EQ(imp->GetOpenIteratorCount(), 2);
    }
    EXPECT_EQ(imp->GetOpenIteratorCount(), 0);
}

TEST_F(GAContainerTest, ArrayIterationForwardAndBackward) {
    const GAArray array(fDoc, kGAInline);
    for (int i = 0; i < 4; ++i) array.Append(Num(fDoc, i));
    GAObject element;
    GAArrayIterator forward(array);
    EXPECT_EQ(forward.GetIndex(), -1);
    std::vector<int32_t> indexes;
    while (forward.Next(element)) {
        indexes.push_back(forward.GetIndex());
        EXPECT_EQ(GANumber(element).GetValue(), forward.GetIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3}));
    // Next has returned false, and the index is back at -1, the same answer as before the first
    // step.
    EXPECT_EQ(forward.GetIndex(), -1);
    GAArrayIterator backward(array, true);
    indexes.clear();
    while (backward.Next(element)) indexes.push_back(backward.GetIndex());
    EXPECT_EQ(indexes, (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST_F(GAContainerTest, IterationSurvivesRemovingTheCurrentElement) {
    const GAArray array(fDoc, kGAInline);
    for (int i = 0; i < 4; ++i) array.Append(Num(fDoc, i));
    GAArrayIterator it(array);
    GAObject element;
    ASSERT_TRUE(it.Next(element));
    ASSERT_TRUE(it.Next(element));  // element 1
    array.Remove(element);          // found through the iterator's position
    // The element at the position is gone, so there is no current index until the next step.
    EXPECT_EQ(it.GetIndex(), -1);
    // The array is now 0, 2, 3. The 2 has moved down to index 1, the place of the removed element,
    // and must not be skipped.
    ASSERT_TRUE(it.Next(element));
    EXPECT_EQ(GANumber(element).GetValue(), 2);
    EXPECT_EQ(it.GetIndex(), 1);
    // An insertion before the position moves it along.
    array.Insert(0, Num(fDoc, -1));
    // The array is now -1, 0, 2, 3. The current element, the 2, went from index 1 to 2 and the
    // index went with it, so the next step gives the 3 and not the 2 again.
    EXPECT_EQ(it.GetIndex(), 2);
    ASSERT_TRUE(it.Next(element));
    EXPECT_EQ(GANumber(element).GetValue(), 3);
    EXPECT_FALSE(it.Next(element));
}

TEST_F(GAContainerTest, IteratorOutlivingItsArrayStopsSafely) {
    GAArrayIterator* it = nullptr;
    {
        GAArray array(fDoc, kGADirect);  // held by this handle only
        array.Append(Num(fDoc, 1));
        // The iterator is made on the heap so that it lives on past the block, whose end destroys
        // the only handle and with it the array.
        it = new GAArrayIterator(array);
    }
    GAObject element;
    EXPECT_FALSE(it->Next(element));
    EXPECT_EQ(it->GetIndex(), -1);
    // The destructor also runs with the array already gone, so it is part of what is tested.
    delete it;
}

TEST_F(GAContainerTest, InlineContainersOfAnUnloadedDocumentCanStillBeWalked) {
    GADoc other;
    other.Open();
    const GAArray array(other, kGAInline);
    array.Append(Num(other, 1));
    const GADict dict(other, kGAInline);
    dict.Put(GName("A"), array);
    other.Close();  // the document unloads: no object factory any more
    // Without this check the rest could pass on a document that is still loaded and would show
    // nothing.
    ASSERT_EQ(other.GetObjectFactory(), nullptr);
    PlainHashing hashing;
    EXPECT_NE(dict.Hash(hashing), 0);
    GAArrayIterator it(array);
    GAObject element;
    EXPECT_TRUE(it.Next(element));
}
