// Where errors lie: the properties' defaults and values, locations of
// preflight results, and the resolution of a list of errors into the
// objects they concern: by identity, else by the page's engine object at the
// error's index (the first object met of those read from it), with page and
// object indices from outside checked against the document and the page.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "Document.h"
#include "EngineScratchFolder.h"
#include "ErrorLocations.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "Page.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace error_locations_test {

using ErrorList = std::vector<std::shared_ptr<KvelSys::Core::Error>>;

// Makes an error of code 3 without any location. Tests add just the properties they need, which
// also lets them build incomplete errors.
std::shared_ptr<KvelSys::Core::Error> NewError() { return std::make_shared<KvelSys::Core::Error>(3); }

// An error of a preflight result on a page of the document.
std::shared_ptr<KvelSys::Core::Error> PageError(Document& document, int32_t page, int32_t object,
                                                const KvelObj::Rectangle& area) {
    auto error = NewError();
    // The indices are passed on unchecked by this helper, so a test can also name a page or an
    // object that does not exist.
    SetReportLocation(*error, &document, Location(page, area, object));
    return error;
}

// Binds the object to the engine object (as the reader does).
PdfContentObject& Bind(Document& document, ContentObject& object, GOContentObject* engine, GOObject* auxiliary) {
    // The bindings map shares ownership of the twin, so the returned reference is good for as long
    // as the entry stays in place. Binding the same object again replaces its twin. Either engine
    // pointer may be null, which lets a test bind through one of the two alone.
    auto twin = std::make_shared<PdfContentObject>();
    twin->SetEngineObject(engine);
    twin->SetAuxiliaryObject(auxiliary);
    document.GetObjectBindings()[object.GetID()] = twin;
    return *twin;
}

}  // namespace error_locations_test

using namespace error_locations_test;

TEST(ErrorLocationsTest, GettersAnswerTheirDefaultsAndAddNothing) {
    KvelSys::Core::Error error(3);
    EXPECT_EQ(GetErrorPageIndex(error), -1);
    EXPECT_EQ(GetActionIdentity(error), -1);
    EXPECT_EQ(GetReportEntry(error), 0);
    EXPECT_EQ(GetReportEntryLocation(error), 0);
    EXPECT_FALSE(IsSignOff(error));
    EXPECT_EQ(GetSignOffReason(error), u"");
    EXPECT_EQ(GetErrorBoundingBox(error), KvelObj::Rectangle());
    EXPECT_EQ(GetErrorContent(error), nullptr);
    // Reading must not store the defaults: after eight getters the error still has no property.
    EXPECT_EQ(error.PropertyCount(), 0u);

    SetActionIdentity(error, kCertifyReportActionID);
    SetReportEntry(error, 7);
    SetReportEntryLocation(error, 2);
    SetSignOff(error, true);
    SetSignOffReason(error, u"accepted");
    // The certify action is itself negative, so only -1 may be read as "no action"; a test for
    // values below 0 would also catch -3.
    EXPECT_EQ(GetActionIdentity(error), -3);
    EXPECT_EQ(GetReportEntry(error), 7);
    EXPECT_EQ(GetReportEntryLocation(error), 2);
    EXPECT_TRUE(IsSignOff(error));
    EXPECT_EQ(GetSignOffReason(error), u"accepted");
    // A second value replaces the first, under the codes' keys.
    SetActionIdentity(error, 12);
    EXPECT_EQ(GetActionIdentity(error), 12);
    // Action identity, entry, entry location, sign-off and reason make five. A sixth would mean
    // that the repeated set had added a property instead of replacing one.
    EXPECT_EQ(error.PropertyCount(), 5u);
    // Properties are looked up by key and type, so the value is asked for as long. The literal key
    // pins the number itself, and a changed constant would show up here.
    ASSERT_NE(error.Find<long>(0x41634944), nullptr);
    EXPECT_EQ(*error.Find<long>(0x41634944), 12);
    // A copy keeps them.
    KvelSys::Core::Error copy(error);
    EXPECT_EQ(GetReportEntry(copy), 7);
}

TEST(ErrorLocationsTest, LocationsAndObjectLocationsFillTheirProperties) {
    Document document(KvelObj::Rectangle(0, 0, 100000, 100000));
    // A document made from a rectangle alone already has a page, so the first page can be taken
    // without adding one.
    Page& page = **document.PagesBegin();
    const std::shared_ptr<PageContent> content = page.GetContent();
    const KvelObj::Rectangle area(10, 20, 30, 40);
    const Location onPage(content.get(), area);
    EXPECT_EQ(onPage.content, content.get());
    // Only the content was given, so the page index 0 is worked out from it, while -1 says that no
    // object is named.
    EXPECT_EQ(onPage.pageIndex, 0);
    EXPECT_EQ(onPage.objectIndex, -1);
    FormContent form(&document);
    // A form's content is not the content of a page, so no page index is found even though the
    // form was given the document.
    EXPECT_EQ(Location(&form, area).pageIndex, -1);
    const Location byIndex(3, area, 9);
    EXPECT_EQ(byIndex.content, nullptr);
    EXPECT_EQ(byIndex.pageIndex, 3);
    EXPECT_EQ(byIndex.objectIndex, 9);

    KvelSys::Core::Error report(3);
    SetReportLocation(report, &document, Location(content.get(), area));
    EXPECT_EQ(GetErrorPageIndex(report), 0);
    EXPECT_EQ(GetErrorBoundingBox(report), area);
    EXPECT_EQ(GetErrorContent(report), content.get());

    auto* path = new Path;
    content->AddObject(path);
    KvelSys::Core::Error onObject(3);
    SetObjectLocation(onObject, *path);
    // The error refers to the object by its ID and not by a pointer.
    ASSERT_NE(onObject.Find<uint64_t>(kErrorObjectID), nullptr);
    EXPECT_EQ(*onObject.Find<uint64_t>(kErrorObjectID), path->GetID());
    EXPECT_EQ(GetErrorContent(onObject), content.get());
    // The area is taken from the object, so the expected box is computed with the same arguments.
    EXPECT_EQ(GetErrorBoundingBox(onObject), path->GetBoundingBox(4, 1.0));
    KvelSys::Core::Error elsewhere(3);
    // A content passed explicitly wins over the one the object lies in.
    SetObjectLocation(elsewhere, *path, &form);
    EXPECT_EQ(GetErrorContent(elsewhere), &form);
}

TEST(ErrorLocationsTest, ErrorsResolveToTheObjectsOfTheirEngineObjects) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    // Declared before the document and the engine page, so it is destroyed after them and the
    // engine is still running while they are released.
    kveldoc_core_test::EngineScratchFolder scratch;
    ASSERT_TRUE(scratch.IsStarted());
    OpenOptions options;
    options.flags = Document::kApplySecurity | Document::kReadOnly;
    Document document(KvelSys::FileSpec(ovtest::CorpusDir() + "/160F-2019.pdf"), options);
    ASSERT_GT(document.GetPageCount(), 0u);
    const std::shared_ptr<PageContent> content = (*document.PagesBegin())->GetContent();
    ASSERT_NE(content, nullptr);

    // The page's engine content objects by their signature indices.
    GSharedObject<GOPage> enginePage = document.GetEngineDocument()->GetPage(0);
    GOPageSignature signature;
    enginePage->ComputeSignature(signature);
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < signature.GetCount(); ++i) {
        // An entry may hold no object or one of another kind, so both are tested. What is kept is
        // the signature index i, not the position in the list, because that is the number an error
        // carries.
        GOObject* object = signature.GetEntry(i).object;
        if (object && object->GetTypeSet().Intersects(GOTypeSet(GOContentObject::kKind))) indices.push_back(i);
    }
    // The objects below are bound to the first four of these entries.
    ASSERT_GE(indices.size(), 4u);
    // Goes from a position in the list to the engine object; the static cast relies on the kind
    // test made while the list was filled.
    auto engineAt = [&](size_t n) { return static_cast<GOContentObject*>(signature.GetEntry(indices[n]).object); };

    // Objects bound to them: a nested one, two read from one engine object
    // (the first met wins), a removed one.
    auto* first = new Path;
    auto* second = new Path;
    auto* group = new Group;
    auto* nested = new Path;
    auto* removed = new Path;
    content->AddObject(first);
    content->AddObject(second);
    content->AddObject(group);
    group->AddObject(nested);
    content->AddObject(removed);
    Bind(document, *first, engineAt(0), nullptr);
    // This binding names the same engine object as the one above, but through the auxiliary
    // pointer. A lookup by index must stop at the first object, so only identity can lead to the
    // second.
    Bind(document, *second, nullptr, engineAt(0));
    Bind(document, *nested, nullptr, engineAt(1));
    // The object stays in the content and keeps its binding. The change mark alone must keep it
    // from being found.
    Bind(document, *removed, engineAt(2), nullptr).SetChanges(1024);
    Bind(document, *group, engineAt(3), nullptr);

    const KvelObj::Rectangle area(1, 2, 3, 4);
    const int32_t pages = static_cast<int32_t>(document.GetPageCount());
    Path stray;
    auto byIdentity = NewError();
    SetObjectLocation(*byIdentity, *second);
    auto ofAnObjectGone = NewError();
    // The stray path was never added, so its ID matches nothing in the content that the error
    // names.
    SetObjectLocation(*ofAnObjectGone, stray, content.get());
    auto withoutIndex = NewError();
    withoutIndex->Set<Document*>(kErrorDocument, &document);
    withoutIndex->Set<long>(kErrorPageIndex, 0);
    const ErrorList errors = {
        PageError(document, 0, indices[0], area),   // first
        PageError(document, pages, indices[0], area),  // no such page: no entry
        PageError(document, 0, indices[1], area),   // nested
        PageError(document, -1, indices[0], area),  // no entry
        PageError(document, 0, indices[2], area),   // removed: none
        PageError(document, 0, indices[0], area),   // first again
        byIdentity,                                  // second
        PageError(document, 0, indices[3], area),   // group
        ofAnObjectGone,                              // none
        withoutIndex,                                // none
        PageError(document, 0, 0, area),             // the page itself: none
        PageError(document, 0, signature.GetCount(), area),  // past the signature: none
        nullptr,
    };
    // The list starts with a leftover entry to show that the results replace what was there
    // instead of being appended to it.
    std::vector<ContentObject*> objects = {nullptr};
    std::vector<Content*> contents;
    std::vector<KvelObj::Rectangle> areas;
    ResolveErrorObjects(errors, objects, contents, areas);
    // Thirteen errors give ten entries. The two with a page index out of range and the null
    // pointer leave none, while an error whose object is not found keeps its place with a null
    // object. Positions therefore shift: the group's error is at index 7 in the input and at index
    // 5 here.
    const std::vector<ContentObject*> expected = {first, nested, nullptr, first, second, group,
                                                  nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(objects, expected);
    ASSERT_EQ(contents.size(), expected.size());
    ASSERT_EQ(areas.size(), expected.size());
    for (size_t i = 0; i < contents.size(); ++i) {
        // The content is filled in even where the object is null, so a caller can still tell which
        // page an error belongs to.
        EXPECT_EQ(contents[i], content.get()) << i;
        // Entries 4 and 6 got their areas from an object and entry 7 was given none, so they are
        // compared separately below.
        if (i != 4 && i != 6 && i != 7) {
            EXPECT_EQ(areas[i], area) << i;
        }
    }
    EXPECT_EQ(areas[4], second->GetBoundingBox(4, 1.0));
    EXPECT_EQ(areas[6], stray.GetBoundingBox(4, 1.0));
    EXPECT_EQ(areas[7], KvelObj::Rectangle());
}
