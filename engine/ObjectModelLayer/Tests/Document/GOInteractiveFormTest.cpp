// Interactive forms: root fields and their objects, the field kinds, full
// names, widgets, removal, the filters, and form trees that name themselves.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFormFieldFilter.h"
#include "GOFormFieldNameFilter.h"
#include "GOInitialize.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOSignatureField.h"
#include "GOTextField.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

std::string GOIFTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

class GOInteractiveFormTest : public ::testing::Test {
protected:
    // The file layer is registered before the start that uses it, and the document is opened only
    // once the model is running.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // The document goes before the model stops. Assigning an empty GADoc drops the handle, which
    // as a member would otherwise live on past GOTerminate.
    void TearDown() override {
        fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    // The dictionary is indirect so that the field list, "Kids" and "Parent" can all refer to the
    // same object. A null type or name leaves its key out, which gives fields that inherit a type
    // or have no name.
    GADict Field(const char* type, const char* name) const {
        const GADict dict(fDoc, kGAIndirect);
        if (type) dict.Put(GName("FT"), Name(type));
        if (name) dict.Put(GName("T"), GAString(fDoc, GString(name), kGADirect));
        return dict;
    }
    // Also enters the field in the form's list of root fields. A plain Field is in no list until a
    // test puts it there.
    GADict Root(const char* type, const char* name) const {
        const GADict dict = Field(type, name);
        GOInteractiveFormManager::AddRootField(fDoc, dict);
        return dict;
    }
    // Sets both directions of the link, as removal and full names follow "Parent" while other
    // walks follow "Kids". A kid's earlier "Parent" and the parent's earlier "Kids" are replaced,
    // which lets a test build a cycle.
    void Kids(const GADict& parent, std::initializer_list<GADict> kids) const {
        const GAArray array(fDoc, kGADirect);
        for (const GADict& kid : kids) {
            array.Append(kid);
            kid.Put(GName("Parent"), parent);
        }
        parent.Put(GName("Kids"), array);
    }
    GOInteractiveFormManager& Manager() { return *GOObjectFactory::GetInstance()->GetInteractiveFormManager(fDoc); }
    // GetFields hands its table to the caller, so it is held in a unique_ptr to be freed.
    int32_t Count(const char* type, int32_t mode) {
        std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> fields(Manager().GetFields(GBuffer(type), mode));
        return fields->Count();
    }

    GADoc fDoc;
};

}  // namespace

TEST_F(GOInteractiveFormTest, ADocumentWithoutFormHasNoFields) {
    EXPECT_EQ(Count("Tx", 1), 0);
    EXPECT_EQ(GOInteractiveFormManager::GetSigFlags(fDoc), 0);
    // Setting the flags has to create the form first, because the document has none yet.
    GOInteractiveFormManager::SetSigFlags(fDoc, 2);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GADict form;
    catalog.GetDict(form, GName("AcroForm"));
    EXPECT_TRUE(form.IsIndirect());
    // The flags are the form's only entry: creating it does not add an empty field list.
    EXPECT_EQ(form.GetCount(), 1);
    EXPECT_EQ(GOInteractiveFormManager::GetSigFlags(fDoc), 2);
}

TEST_F(GOInteractiveFormTest, OnlyRootFieldsGetFieldObjects) {
    const GADict parent = Root("Tx", "a");
    const GADict kid = Field("Tx", "b");
    Kids(parent, {kid});
    // In the root list, but without a type of its own. Like the kid that is not in the list, it
    // yields an empty reference and no exception.
    const GADict inherited = Root(nullptr, "c");
    const GADict choice = Root("Ch", "d");
    const GADict button = Root("Btn", "e");
    GOInteractiveFormManager& manager = Manager();
    EXPECT_FALSE(manager.GetField(kid));
    EXPECT_FALSE(manager.GetField(inherited));
    GOInteractiveFormManager::FieldRef field = manager.GetField(parent);
    ASSERT_TRUE(field);
    // The same dictionary gives the same object while it is cached, so references can be compared
    // to tell whether two fields are one.
    EXPECT_EQ(manager.GetField(parent), field);
    EXPECT_NE(dynamic_cast<GOTextField*>(field.Get()), nullptr);
    EXPECT_TRUE(field->GetTypeSet().Intersects(GOTypeSet(GOTextField::kKind)));
    // A text field's type set holds its own kind and that of its base, so a test for the general
    // kind finds it as well.
    EXPECT_TRUE(field->GetTypeSet().Intersects(GOTypeSet(GOInteractiveFormField::kKind)));
    GOInteractiveFormManager::FieldRef ch = manager.GetField(choice);
    EXPECT_EQ(ch->GetFieldType(), GBuffer("Ch"));
    EXPECT_EQ(dynamic_cast<GOTextField*>(ch.Get()), nullptr);
    EXPECT_EQ(manager.GetField(button)->GetFieldType(), GBuffer("Btn"));
    EXPECT_EQ(GOIFTText(field->GetFullName()), "a");
    // Signal 748 for the dictionary: the next look-up makes a new object.
    GONativeDigitalSignatureSupportImp::Send(748, fDoc, parent);
    GOInteractiveFormManager::FieldRef again = manager.GetField(parent);
    // field still holds the old object, so the new one cannot have been given its address, and the
    // comparison is reliable.
    EXPECT_NE(again, field);
    // A root field without a string "T" cannot be read.
    const GADict nameless = Root("Tx", nullptr);
    // A missing name throws, unlike a missing type, which only gives an empty reference. Callers
    // that walk a form's roots have to be ready for both.
    EXPECT_THROW(manager.GetField(nameless), GAException);
}

TEST_F(GOInteractiveFormTest, FullNamesJoinWithADot) {
    const GADict a = Root("Tx", "a");
    const GADict b = Root("Tx", "b");
    // b stays in the root list, so it gets a field object, and its "Parent" then supplies the
    // first half of the name.
    b.Put(GName("Parent"), a);
    EXPECT_EQ(GOIFTText(Manager().GetField(b)->GetFullName()), "a.b");
    // Two root fields that are each other's parent: the chain ends.
    const GADict x = Root("Tx", "x");
    const GADict y = Root("Tx", "y");
    x.Put(GName("Parent"), y);
    y.Put(GName("Parent"), x);
    GOInteractiveFormManager::FieldRef field = Manager().GetField(x);
    ASSERT_TRUE(field);
    // The walk goes from x up to y and finds x again as the parent of y. It stops there, so each
    // name appears once, the outermost first.
    EXPECT_EQ(GOIFTText(field->GetFullName()), "y.x");
}

TEST_F(GOInteractiveFormTest, AnnotationModesAndFilters) {
    // Of the four "Sig" roots, w is a widget itself, p has neither widget nor kids, k has a kid
    // that is a named field, and wk has a kid with neither type nor name, which counts as a widget
    // even without a "Subtype".
    const GADict widget = Root("Sig", "w");
    widget.Put(GName("Subtype"), Name("Widget"));
    const GADict plain = Root("Sig", "p");
    const GADict parent = Root("Sig", "k");
    const GADict rootKid = Root("Tx", "rk");
    Kids(parent, {rootKid});
    const GADict withWidgetKid = Root("Sig", "wk");
    const GADict kidWidget = Field(nullptr, nullptr);
    Kids(withWidgetKid, {kidWidget});
    struct Case {
        int32_t mode;
        int32_t count;
    } cases[] = {{0, 2}, {1, 4}, {2, 2}, {3, 0}, {-1, 0}};
    // Mode 0 takes the fields without an annotation, p and k. Mode 2 takes those with one, w and
    // wk, and mode 1 takes all four. Other modes, here 3 and -1, take none. The kid rk is a "Tx"
    // field and never counts.
    for (const Case& c : cases) EXPECT_EQ(Count("Sig", c.mode), c.count) << c.mode;
    EXPECT_TRUE(Manager().GetField(widget)->HasAnnotation());
    EXPECT_FALSE(Manager().GetField(parent)->HasAnnotation());
    EXPECT_TRUE(Manager().GetField(withWidgetKid)->HasAnnotation());
    EXPECT_TRUE(GOFormFieldFilter(GBuffer("Sig"), 2).Test(Manager().GetField(widget).Get()));
    // The type has to match as a whole: "Si" does not select "Sig", even in the mode that accepts
    // either annotation state.
    EXPECT_FALSE(GOFormFieldFilter(GBuffer("Si"), 1).Test(Manager().GetField(widget).Get()));
    // The modes of the name filter do not follow HasAnnotation. The field k reports no annotation,
    // yet it matches in mode 2 and not in mode 0, while p, which has no kids, does the reverse.
    // Mode 1 asks only for the name, and an unknown mode such as 7 matches nothing.
    const struct {
        const char* name;
        int32_t mode;
        const GADict* dict;
        bool matches;
    } names[] = {{"k", 0, &parent, false}, {"k", 1, &parent, true},  {"k", 2, &parent, true},
                 {"p", 0, &plain, true},   {"p", 2, &plain, false},  {"p", 7, &plain, false},
                 {"q", 1, &plain, false}};
    for (const auto& n : names)
        EXPECT_EQ(GOFormFieldNameFilter(GBuffer(n.name), n.mode).Matches(Manager().GetField(*n.dict)), n.matches)
            << n.name << n.mode;
}

TEST_F(GOInteractiveFormTest, RemovingFieldsKeepsTheTreeRight) {
    const GADict parent = Root("Tx", "p");
    const GADict kid = Field("Tx", "k");
    Kids(parent, {kid});
    // The kid is now reachable in two ways, through the parent's "Kids" and through the root list.
    // Removing it has to clear both.
    GOInteractiveFormManager::AddRootField(fDoc, kid);
    GOInteractiveFormManager::FieldRef held = Manager().GetField(kid);
    Manager().RemoveField(kid);
    // The kid was the only one, so the key itself goes and no empty array stays behind.
    EXPECT_FALSE(parent.Has(GName("Kids")));
    GAArray fields;
    ASSERT_TRUE(GOInteractiveFormManager::GetFieldsArray(fDoc, fields));
    // The list held the parent and the kid. One entry is left, the parent.
    EXPECT_EQ(fields.GetCount(), 1);
    // held still keeps the field object alive, so this shows that the cache dropped its entry and
    // not merely that the object died.
    EXPECT_FALSE(Manager().FindCachedField(kid));
    // Kids that lead back to the removed field end the walk.
    const GADict a = Root("Tx", "a");
    const GADict b = Field("Tx", "b");
    Kids(a, {b});
    // Now a is the parent of b and b the parent of a. A removal that followed "Kids" without
    // remembering where it had been would never end.
    Kids(b, {a});
    Manager().RemoveField(a);
    // fields was fetched before a was added, yet it shows the current list: a made it two entries,
    // and the removal brings it back to one.
    EXPECT_EQ(fields.GetCount(), 1);
    // Only the cache holds the field: it goes.
    const GADict c = Root("Tx", "c");
    // The returned reference is dropped at once, which leaves the cache as the only holder.
    Manager().GetField(c);
    const int32_t before = Manager().GetCachedFieldCount();
    Manager().DropUnusedFields();
    // Only a decrease is asked for, because other unused fields may have been cached as well and
    // go in the same call.
    EXPECT_LT(Manager().GetCachedFieldCount(), before);
}

TEST_F(GOInteractiveFormTest, ANewSignatureFieldSetsTheSignatureFlag) {
    GOInteractiveFormManager::SetSigFlags(fDoc, 2);
    GOInteractiveFormManager::FieldRef field = Manager().NewSignatureField(GString("Signature1"));
    // The new field adds 1 to the flags and keeps the 2 set before: 2 | 1 = 3. Overwriting the
    // flags would give 1.
    EXPECT_EQ(GOInteractiveFormManager::GetSigFlags(fDoc), 3);
    EXPECT_TRUE(GOInteractiveFormManager::IsRootField(field->GetDictionary()));
    EXPECT_EQ(field->GetFieldType(), GBuffer("Sig"));
    EXPECT_TRUE(field->GetTypeSet().Intersects(GOTypeSet(GOSignatureField::kKind)));
    EXPECT_FALSE(field->GetTypeSet().Intersects(GOTypeSet(GOTextField::kKind)));
    // The new field is already cached under its dictionary, so a look-up gives the same object and
    // not a second one.
    EXPECT_EQ(Manager().GetField(field->GetDictionary()), field);
    // No value: neither verified nor covering.
    EXPECT_FALSE(static_cast<GOSignatureField*>(field.Get())->Verify());
    // A field without a value gives 0. The -1 in the next test is kept for a value that is there
    // but not filled in. The cast relies on the kind checked above.
    EXPECT_EQ(static_cast<GOSignatureField*>(field.Get())->CheckCoverage(), 0);
}

TEST_F(GOInteractiveFormTest, AValueWithoutSignatureBytesIsNotYetASignature) {
    // Contents: none, absent as a string, zeros of an unfilled placeholder,
    // and bytes that are no valid signature.
    struct Case {
        const char* name;
        // Selects which of the two ifs below runs. For kind 0 neither does, and the value stays
        // without "Contents".
        int kind;  // 0 no "Contents", 1 a number, 2 a string
        std::string bytes;
        int32_t coverage;
    };
    const Case cases[] = {
        {"none", 0, "", -1},
        {"number", 1, "", -1},
        {"empty", 2, "", -1},
        {"zeros", 2, std::string(64, '\0'), -1},
        {"filled", 2, std::string(63, '\0') + "\x01", 0},
    };
    // The last two cases are both 64 bytes long and differ only in the final byte. A single byte
    // other than zero is enough for the contents to count as filled, even if they are no valid
    // signature.
    for (const Case& c : cases) {
        GOInteractiveFormManager::FieldRef field = Manager().NewSignatureField(GString(c.name));
        GADict value(fDoc, kGAIndirect);
        // A "Contents" of the wrong type is treated like a missing one and does not throw.
        if (c.kind == 1) value.Put(GName("Contents"), GANumber(fDoc, 0, kGADirect));
        if (c.kind == 2)
            value.Put(GName("Contents"),
                      GAString(fDoc, GBuffer(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), kGADirect));
        // The value is set after the field object was made, so the checks below depend on the
        // field reading its dictionary when asked and not keeping an earlier answer.
        field->GetDictionary().Put(GName("V"), value);
        GOSignatureField* signature = static_cast<GOSignatureField*>(field.Get());
        EXPECT_EQ(signature->CheckCoverage(), c.coverage) << c.name;
        // Must agree with CheckCoverage: the value is unfilled exactly when the coverage is -1.
        EXPECT_EQ(signature->HasUnfilledValue(), c.coverage == -1) << c.name;
        EXPECT_FALSE(signature->Verify()) << c.name;
    }
}
