/*
 * Checks how a layer's flags end up in the optional-content structures of a PDF. The fixture opens
 * a one-page document, puts a layer into a form content and holds on to the engine's catalog. A
 * test binds the layer to a marked container, sets flags, calls WriteOptionalContent, and then
 * reads the group dictionary and the default configuration under OCProperties back through the
 * helpers. The fixture owns the container and the layer's binding refers to it, so the binding is
 * undone before the container is destroyed.
 */
#include <gtest/gtest.h>

#include "ContentWriterTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOMarkedContainer.h"
#include "GOPropertiesResource.h"
#include "OptionalContentWriter.h"
#include "ValueConversions.h"

namespace optional_content_writer_test {

using namespace KvelDoc;

class OptionalContentWriterTest : public content_writer_test::WriterFixture {
protected:
    void SetUp() override {
        content_writer_test::WriterFixture::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the rest
        // would run with no engine.
        if (IsSkipped()) return;
        fDocument = OpenPdf("oc.pdf", content_writer_test::WriterOnePage("0 0 10 10 re f"));
        ASSERT_TRUE(fDocument);
        fEngineDocument = fDocument->GetEngineDocument();
        // This one handle is both handed to the writer and read by the helpers, so the tests look
        // at the same catalog that was written.
        fEngineDocument->GetGADoc().GetCatalog(fCatalog);
        fContent.reset(new FormContent(fDocument.get()));
        fLayer = new Layer(u"Ink");
        fContent->AddObject(fLayer);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that was skipped or failed, when no layer exists yet.
        // Unbinding comes before the container is released, or the layer would be left pointing at
        // a destroyed object.
        if (fLayer != nullptr) {
            if (const auto binding = GetPdfContentObject(*fLayer)) binding->Unbind();
        }
        fContainer.reset();
    }

    // The layer bound to a new optional-content container.
    GADict BindNewContainer() {
        // May be called repeatedly in one test: each call replaces the container and binds the
        // layer to a new group, so entries made for an earlier group do not carry over.
        fContainer.reset(CreateOptionalContentContainer(fLayer->GetName(), *fEngineDocument));
        GetPdfContentObject(*fLayer)->SetEngineObject(fContainer.get());
        return fContainer->GetPropertiesResource()->GetDictionary();
    }

    // Returns the handle by value so that lookups nest, as in Sub(Sub(group, "Usage"), "Print").
    GADict Sub(const GADict& holder, const char* key) {
        GADict out;
        holder.GetDict(out, GName(key));
        return out;
    }
    // Walks from the catalog through OCProperties and D on each call, so an array that the writer
    // created or replaced since the last look is the one that gets read.
    GAArray DefaultArray(const char* key) {
        GAArray out;
        Sub(Sub(fCatalog, "OCProperties"), "D").GetArray(out, GName(key));
        return out;
    }
    // Compares object numbers, not contents, so the group has to be an indirect object. The full
    // count is returned because a duplicate entry is as wrong as a missing one.
    static int Occurrences(const GAArray& array, const GADict& group) {
        int found = 0;
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            if (element.GetObjectNumber() == group.GetObjectNumber()) ++found;
        }
        return found;
    }
    static std::string NameOf(const GADict& holder, const char* key) {
        GAName name;
        holder.GetName(name, GName(key));
        GBuffer bytes;
        name.GetString(bytes);
        return BufferBytes(bytes);
    }

    std::unique_ptr<Document> fDocument;
    GODocument* fEngineDocument = nullptr;
    GADict fCatalog;
    // Declared after the document it was made for, and therefore destroyed before it.
    std::unique_ptr<FormContent> fContent;
    // Handed to fContent in SetUp and not deleted here. It stays null when SetUp ends early, which
    // TearDown relies on.
    Layer* fLayer = nullptr;
    std::unique_ptr<GOMarkedContainer> fContainer;
};

TEST_F(OptionalContentWriterTest, ANewContainerRefersToANamedIndirectGroup) {
    const GADict group = BindNewContainer();
    EXPECT_EQ(fContainer->GetTag(), GBuffer("OC"));
    // A number other than 0 shows that the group is indirect. The configuration arrays need that
    // to refer to it, and Occurrences needs it to find it.
    EXPECT_NE(group.GetObjectNumber(), 0u);
    EXPECT_EQ(NameOf(group, "Type"), "OCG");
    EXPECT_TRUE(group.Has(GName("Name")));
}

TEST_F(OptionalContentWriterTest, WritingTwiceListsTheGroupOnce) {
    const GADict group = BindNewContainer();
    WriteOptionalContent(fCatalog, *fLayer);
    // Nothing changed since the first write, so this one must recognise its own entries. A new
    // layer is visible and unlocked, which is why the group belongs in ON and neither in OFF nor
    // in Locked.
    WriteOptionalContent(fCatalog, *fLayer);
    GAArray groups;
    Sub(fCatalog, "OCProperties").GetArray(groups, GName("OCGs"));
    EXPECT_EQ(Occurrences(groups, group), 1);
    EXPECT_EQ(Occurrences(DefaultArray("ON"), group), 1);
    EXPECT_EQ(Occurrences(DefaultArray("Order"), group), 1);
    EXPECT_EQ(Occurrences(DefaultArray("OFF"), group), 0);
    EXPECT_EQ(Occurrences(DefaultArray("Locked"), group), 0);
}

// Each row: the layer's flags, then what the group and the default
// configuration say after writing.
TEST_F(OptionalContentWriterTest, FlagsBecomeTheirEntries) {
    // The row {false, true, true, true, false, true, nullptr} is a visible, locked, printed layer:
    // its group is listed in ON and Locked, not in OFF, and gets no Usage.
    struct Row {
        bool hidden, locked, printed;
        bool on, off, inLocked;
        const char* printState;  // null: no "Usage" made
    };
    // A print state appears only where printing differs from viewing: visible but not printed
    // gives OFF, hidden but printed gives ON. Where the two agree, as for a layer both hidden and
    // unprinted, the group needs no Usage.
    const Row rows[] = {
        {false, false, true, true, false, false, nullptr},
        {true, false, false, false, true, false, nullptr},
        {false, true, true, true, false, true, nullptr},
        {false, false, false, true, false, false, "OFF"},
        {true, false, true, false, true, false, "ON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hidden << row.locked << row.printed);
        // The rows share one catalog, whose arrays may still hold the groups of earlier rows. A
        // new group for each row keeps the counts below independent of them.
        const GADict group = BindNewContainer();
        fLayer->SetHidden(row.hidden);
        fLayer->SetLocked(row.locked);
        fLayer->SetPrinted(row.printed);
        WriteOptionalContent(fCatalog, *fLayer);
        EXPECT_EQ(Occurrences(DefaultArray("ON"), group), row.on ? 1 : 0);
        EXPECT_EQ(Occurrences(DefaultArray("OFF"), group), row.off ? 1 : 0);
        EXPECT_EQ(Occurrences(DefaultArray("Locked"), group), row.inLocked ? 1 : 0);
        if (row.printState == nullptr)
            EXPECT_FALSE(group.Has(GName("Usage")));
        else
            EXPECT_EQ(NameOf(Sub(Sub(group, "Usage"), "Print"), "PrintState"), row.printState);
    }
}

TEST_F(OptionalContentWriterTest, HidingMovesTheGroupAndSetsAnExistingViewState) {
    const GADict group = BindNewContainer();
    const GADoc doc = fEngineDocument->GetGADoc();
    const GADict usage(doc, kGADirect), view(doc, kGADirect);
    // The view state is put in by hand, since the writer makes no Usage for a layer that prints as
    // it is viewed. The test needs an existing state to see it updated.
    view.Put(GName("ViewState"), GAName(doc, GBuffer("ON"), kGADirect));
    usage.Put(GName("View"), view);
    group.Put(GName("Usage"), usage);
    // Puts the group into ON, so that the second write has something to move.
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_EQ(Occurrences(DefaultArray("ON"), group), 1);
    // Hidden and not printed: printing follows viewing.
    fLayer->SetHidden(true);
    fLayer->SetPrinted(false);
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_EQ(Occurrences(DefaultArray("ON"), group), 0);
    EXPECT_EQ(Occurrences(DefaultArray("OFF"), group), 1);
    EXPECT_EQ(NameOf(Sub(Sub(group, "Usage"), "View"), "ViewState"), "OFF");
    // Printing follows viewing: no print state is made.
    EXPECT_FALSE(Sub(group, "Usage").Has(GName("Print")));
}

TEST_F(OptionalContentWriterTest, NotPrintableThenPrintableKeepsTheDictionaries) {
    const GADict group = BindNewContainer();
    fLayer->SetPrinted(false);
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_EQ(NameOf(Sub(Sub(group, "Usage"), "Print"), "PrintState"), "OFF");
    // Printing now agrees with viewing again. On a new group that would mean no print state, but
    // here the first write left one saying OFF, and it has to be turned to ON rather than dropped
    // or kept.
    fLayer->SetPrinted(true);
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_EQ(NameOf(Sub(Sub(group, "Usage"), "Print"), "PrintState"), "ON");
}

TEST_F(OptionalContentWriterTest, OnlyOptionalContentGroupsAreWritten) {
    const GADoc doc = fEngineDocument->GetGADoc();
    // A container of another tag, and an "OC" container over a membership
    // dictionary: neither is renamed nor listed.
    const GADict membership(doc, kGAIndirect);
    membership.Put(GName("Type"), GAName(doc, GBuffer("OCMD"), kGADirect));
    fContainer.reset(new GOMarkedContainer(GBuffer("Span"), membership));
    GetPdfContentObject(*fLayer)->SetEngineObject(fContainer.get());
    // Hiding would put a proper group into OFF, so a catalog without OCProperties shows that the
    // container was passed over and not that there was nothing to write.
    fLayer->SetHidden(true);
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_FALSE(fCatalog.Has(GName("OCProperties")));
    // Now the tag is right and only the dictionary's Type differs from a group's, so this half
    // tests the second condition by itself.
    fContainer.reset(new GOMarkedContainer(GBuffer("OC"), membership));
    GetPdfContentObject(*fLayer)->SetEngineObject(fContainer.get());
    WriteOptionalContent(fCatalog, *fLayer);
    EXPECT_FALSE(fCatalog.Has(GName("OCProperties")));
    EXPECT_FALSE(membership.Has(GName("Name")));
}

TEST_F(OptionalContentWriterTest, ArraysOfTheWrongTypeStopTheWriting) {
    BindNewContainer();
    const GADoc doc = fEngineDocument->GetGADoc();
    const GADict properties(doc, kGADirect);
    // A name stands where the array of groups belongs. The writer has to report that by an
    // exception; its type is left open here.
    properties.Put(GName("OCGs"), GAName(doc, GBuffer("Broken"), kGADirect));
    fCatalog.Put(GName("OCProperties"), properties);
    EXPECT_ANY_THROW(WriteOptionalContent(fCatalog, *fLayer));
}

TEST_F(OptionalContentWriterTest, AppendIfAbsentAndRemoveFirstTestTheSameObject) {
    const GADoc doc = fEngineDocument->GetGADoc();
    const GAArray array = GetOrCreateArray(fCatalog, "Test", doc);
    // Two empty dictionaries have equal contents and differ only as objects, so both being
    // accepted shows that identity is compared. The count goes 1, 2, stays 2 for the repeated a,
    // falls to 1, and stays 1 when a is no longer there to remove.
    const GADict a(doc, kGAIndirect), b(doc, kGAIndirect);
    AppendIfAbsent(array, a);
    AppendIfAbsent(array, b);
    AppendIfAbsent(array, a);
    EXPECT_EQ(array.GetCount(), 2);
    RemoveFirst(array, a);
    EXPECT_EQ(array.GetCount(), 1);
    RemoveFirst(array, a);
    EXPECT_EQ(array.GetCount(), 1);
    // A sub-dictionary of another type is replaced.
    fCatalog.Put(GName("Sub"), GAName(doc, GBuffer("x"), kGADirect));
    EXPECT_TRUE(GetOrCreateSubDictionary(fCatalog, "Sub").IsValid());
    GAObject now;
    // Read again from the holder, because a valid return value alone would not show that the new
    // dictionary was stored in place of the name.
    fCatalog.Get(now, GName("Sub"));
    EXPECT_EQ(now.GetType(), kGADict);
}

}  // namespace optional_content_writer_test
