// Document listeners that end inside a change bracket hear nothing when it
// closes; the dummy layer is known by its property whatever its name, and is
// named by the localised text or, without one, by the key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DummyLayer.h"
#include "OvTestSupport.h"
#include "PushedResources.h"

using namespace KvelDoc;

namespace dummy_layer_test {

// Accepts whatever document it is given, so a missing call can't be put down to this filter.
const DocumentPredicate AnyDocument = [](Document*) { return true; };

// Counts into an int owned by the test, which can therefore still be read after the listener is
// deleted. The int must outlive the listener.
class CountingDocumentListener : public DocumentListener {
public:
    explicit CountingDocumentListener(int& calls) : fCalls(calls) {}
    void DocumentChanged(Document*, const DocumentChanges&) override { ++fCalls; }

private:
    int& fCalls;
};

}  // namespace dummy_layer_test

using namespace dummy_layer_test;

TEST(DummyLayerTest, AListenerEndedInsideABracketHearsNothingAtItsClose) {
    Document document(KvelObj::Rectangle(0, 0, 1000, 1000));
    int kept = 0, ended = 0;
    CountingDocumentListener keeper(kept);
    ChangesNotifier::Instance().RegisterDocumentListener(&keeper, 0xFFFFFFFF, AnyDocument, 1);
    {
        ChangesBracket bracket;
        auto* listener = new CountingDocumentListener(ended);
        ChangesNotifier::Instance().RegisterDocumentListener(listener, 0xFFFFFFFF, AnyDocument, 0);
        // The same listener is registered twice, and the posted 0x100 falls within both masks. Its
        // deletion has to end both registrations, as one left behind would be called through a
        // dangling pointer when the bracket closes.
        ChangesNotifier::Instance().RegisterDocumentListener(listener, 0x100, AnyDocument, 2);
        document.PostDocumentChange(0x100);
        // The bracket is still open here; its destructor runs at the brace below, after the
        // listener is gone.
        delete listener;
    }
    EXPECT_EQ(ended, 0);
    // The surviving listener shows that the change was really delivered, so the zero above isn't
    // just the result of a silent notifier.
    EXPECT_EQ(kept, 1);
}

TEST(DummyLayerTest, TheCurrentDocumentIsTheOneOfTheCurrentContent) {
    Document document(KvelObj::Rectangle(0, 0, 1000, 1000));
    Document other(KvelObj::Rectangle(0, 0, 1000, 1000));
    // The current document is set only indirectly, through the content of its first page.
    ChangesNotifier::Instance().SetCurrentContent((*document.PagesBegin())->GetContent().get());
    EXPECT_TRUE(IsCurrentDocument(&document));
    EXPECT_FALSE(IsCurrentDocument(&other));
    // Clearing the content leaves no document current, and also keeps the shared notifier from
    // holding a pointer into a document that is about to be destroyed.
    ChangesNotifier::Instance().SetCurrentContent(nullptr);
    EXPECT_FALSE(IsCurrentDocument(&document));
}

TEST(DummyLayerTest, TheDummyLayerIsKnownByItsPropertyWhateverItsName) {
    EXPECT_EQ(GetDummyLayerPropertyName(), u"DummyLayer");
    std::unique_ptr<Layer> dummy(CreateDummyLayer());
    EXPECT_TRUE(IsDummyLayer(*dummy));
    EXPECT_TRUE(dummy->GetBool(u"DummyLayer"));
    dummy->SetName(u"Renamed by the user");
    EXPECT_TRUE(IsDummyLayer(*dummy));
    // A plain layer with the very same name but without the property must not count as a dummy.
    Layer users;
    users.SetName(dummy->GetName());
    EXPECT_FALSE(IsDummyLayer(users));
    // Whatever its value.
    Group marked;
    // The presence of the property decides, not its value: even false marks the group, while a
    // fresh Group has no such property and fails.
    marked.SetBool(u"DummyLayer", false);
    EXPECT_TRUE(IsDummyLayer(marked));
    EXPECT_FALSE(IsDummyLayer(Group()));
}

TEST(DummyLayerTest, TheNameIsTheLocalisedTextElseTheKey) {
    {
        // This folder has no table, so the name falls back to the key. The inner scope ends this
        // push before the second one begins, and the resources go before the folder they point to.
        ovtest::ScratchDir empty;
        kvelsystest::PushedResources resources(empty.Path());
        KvelSys::Localization::ReloadPreferredLanguage();
        std::unique_ptr<Layer> dummy(CreateDummyLayer());
        EXPECT_EQ(dummy->GetName(), u"DuLa/Inpu/UNLAYERED ART");
    }
    ovtest::ScratchDir dir;
    ASSERT_EQ(::mkdir(dir.File("en.lproj").c_str(), 0755), 0);
    std::ofstream(dir.File("en.lproj/KvelDoc.strings")) << "\"DuLa/Inpu/UNLAYERED ART\" = \"Unlayered art\";\n";
    kvelsystest::PushedResources resources(dir.Path());
    KvelSys::Localization::ReloadPreferredLanguage();
    std::unique_ptr<Layer> dummy(CreateDummyLayer());
    EXPECT_EQ(dummy->GetName(), u"Unlayered art");
    KvelSys::Localization::ReloadPreferredLanguage();
}
