/*
 * Tests that report values survive a trip through a real file and not only through objects in
 * memory. The originals stay in a vector for the whole test, and position is the only link to what
 * was written: element i of the catalog's OVReportValues array is compared with values[i]. Kind,
 * content and shown text must agree. The source document that supplies the separation space and
 * the XObject is closed only after the last comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GOObjectFactory.h"
#include "GOXObjectResource.h"
#include "GrFactory.h"
#include "GrReportTestSupport.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueComparator.h"
#include "GrValueEmpty.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueRect.h"
#include "GrValueReportItemString.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueSupport.h"
#include "GrValueTable.h"
#include "GrValueViewingMode.h"
#include "GrValueWithUnit.h"
#include "OvTestSupport.h"

namespace {

using grtest::U8;

class GrValuePersistTest : public grtest::ReportTest {};

// One value of every kind (two for some) goes into a report document that
// is saved, checked by qpdf and opened again; each value reads back equal
// (colour spaces and XObjects, which are copied, equivalent).
TEST_F(GrValuePersistTest, EveryKindSurvivesASavedDocument) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The resources come from a document other than fDoc, so writing them has to copy them across.
    GADoc source;
    source.Open();
    GOColorSpaceResource* separation = factory->CreateCMYKSeparationSpace(source, GString("Gold"), 0, 0.2, 0.8, 0.1);
    ASSERT_NE(separation, nullptr);
    GSharedObject<GOColorSpaceResource> keepSeparation(separation);
    GSharedObject<GOXObjectResource> overlay(new GOXObjectResource(source));

    // The order matters: the check at the end of the test finds the separation space by its index,
    // 10.
    std::vector<std::unique_ptr<GrValue>> values;
    values.emplace_back(new GrValueEmpty());
    values.emplace_back(new GrValueNumber(-2.75));
    // The first letter is outside ASCII, so a text encoding lost on the way to the file would
    // show.
    values.emplace_back(new GrValueString(GString("Überdruck", GUTF8Encoding::Instance())));
    values.emplace_back(new GrValueStringID(5201038));
    values.emplace_back(new GrValueBool(true));
    values.emplace_back(new GrValueBuffer(GBuffer("Spot#20Ink")));
    values.emplace_back(new GrValueRect(GRectBase<double>(0, 0, 612, 792)));
    values.emplace_back(new GrValueComparator(6));
    // The table nests a size inside a with-unit value inside a table, so writing and reading must
    // both recurse.
    GrValueTable* table = new GrValueTable();
    table->Append(GAutoPtr<GrValue>(new GrValueNumber(1)));
    table->Append(GAutoPtr<GrValue>(new GrValueString(GString("two"))));
    table->Append(GAutoPtr<GrValue>(new GrValueWithUnit(true, new GrValueSize(10.0, 20.0))));
    values.emplace_back(table);
    values.emplace_back(new GrValueSize(595.276, 841.89));
    GrValueColorSpace* space = new GrValueColorSpace();
    space->SetColorSpace(separation);
    values.emplace_back(space);
    GrValueColorSpace* device = new GrValueColorSpace();
    device->SetColorSpace(factory->GetDeviceCMYKSpace());
    values.emplace_back(device);
    // PDF numbers cannot express infinity, so these bounds need some other written form and must
    // still come back equal.
    values.emplace_back(new GrValueObjectInfo(GRectBase<double>(-INFINITY, -INFINITY, INFINITY, INFINITY)));
    values.emplace_back(new GrValueObjectInfo());
    GrValueFileInfo* file = new GrValueFileInfo();
    file->SetPath(GString("/jobs/flyer.pdf"));
    file->SetRelativePath(GString("flyer.pdf"));
    values.emplace_back(file);
    values.emplace_back(new GrValueWithUnit(true, new GrValueNumber(72)));
    // Default-built values are included beside filled ones, to show that a value with nothing set
    // can be written and read as well.
    values.emplace_back(new GrValueWithUnit());
    values.emplace_back(new GrValueReportItemString());
    values.emplace_back(new GrValueViewingMode(overlay.Get()));
    values.emplace_back(new GrValueViewingMode());

    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAArray written(fDoc, kGAIndirect);
    for (const auto& value : values) written.Append(value->Write(fDoc));
    catalog.Put(GName("OVReportValues"), written);
    // PDF requires a page tree in the catalog, so it has to be there before the document is saved
    // and qpdf checks it.
    AddEmptyPageTree(fDoc);

    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("values.pdf");
    GADoc reopened = SaveAndReopen(fDoc, path);
    grtest::ExpectQpdfClean(path);
    GADict readCatalog;
    reopened.GetCatalog(readCatalog);
    GAArray read;
    readCatalog.GetArray(read, GName("OVReportValues"));
    // This has to stop the test, because the loop uses the index of the read array on the vector
    // of originals.
    ASSERT_EQ(read.GetCount(), static_cast<int32_t>(values.size()));
    for (int32_t i = 0; i < read.GetCount(); ++i) {
        GAObject element;
        read.Get(element, i);
        GAutoPtr<GrValue> back = GrFactory::GetInstance().ReadValue(element);
        const GrValue& original = *values[static_cast<size_t>(i)];
        ASSERT_EQ(back->GetKind(), original.GetKind()) << i;
        const int32_t kind = original.GetKind();
        // A copied resource is a new object in another document, so these two kinds are held only
        // to equivalence. Their hashes are not compared, as equal hashes are expected only of
        // equal values.
        if (kind == GrValue::kColorSpace || kind == GrValue::kViewingMode) {
            EXPECT_TRUE(back->IsEquivalent(original)) << i;
        } else {
            EXPECT_TRUE(back->IsEqual(original)) << i;
            EXPECT_EQ(back->Hash(), original.Hash()) << i;
        }
        GString before;
        GString after;
        GrValueSupport::ValueToText(original, before, -1);
        GrValueSupport::ValueToText(*back, after, -1);
        EXPECT_EQ(U8(after), U8(before)) << i;
    }
    // The copied separation space reads back as a separation space.
    GAObject spaceObject;
    // Index 10 is the position of the separation space in the vector above; a value inserted
    // before it shifts this number.
    read.Get(spaceObject, 10);
    GAutoPtr<GrValue> spaceBack = GrFactory::GetInstance().ReadValue(spaceObject);
    // The loop has already asserted that this element reads back with the kind of its original,
    // which the cast relies on. The resource is examined before the reopened document is closed.
    GOColorSpaceResource* readSpace = static_cast<GrValueColorSpace&>(*spaceBack).GetColorSpace();
    ASSERT_NE(readSpace, nullptr);
    EXPECT_EQ(readSpace->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    reopened.Close();
    source.Close();
}

}  // namespace
