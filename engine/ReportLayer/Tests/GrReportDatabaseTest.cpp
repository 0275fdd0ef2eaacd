/*
 * Checks how scopes set and restore the current report database, what a new database answers about
 * itself, and how its scratch document and clone strategy work together. The tests build their
 * databases as locals, so a scope has to end before the database it points to does. The cloning
 * test builds objects in the scratch document and uses the fixture's fDoc as the target of the
 * copy.
 */
#include <gtest/gtest.h>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GrReportDatabase.h"
#include "GrReportTestSupport.h"

namespace {

class GrReportDatabaseTest : public grtest::ReportTest {};

TEST_F(GrReportDatabaseTest, NestedScopesRestoreTheDatabaseCurrentBefore) {
    EXPECT_EQ(GrReportDatabase::GetCurrent(), nullptr);
    GrReportDatabase outer;
    GrReportDatabase inner;
    {
        GrReportDatabaseScope outerScope(&outer);
        EXPECT_EQ(GrReportDatabase::GetCurrent(), &outer);
        {
            GrReportDatabaseScope innerScope(&inner);
            EXPECT_EQ(GrReportDatabase::GetCurrent(), &inner);
            {
                // The same database twice: leaving the inner scope keeps it current.
                GrReportDatabaseScope again(&inner);
                EXPECT_EQ(GrReportDatabase::GetCurrent(), &inner);
            }
            EXPECT_EQ(GrReportDatabase::GetCurrent(), &inner);
        }
        EXPECT_EQ(GrReportDatabase::GetCurrent(), &outer);
    }
    EXPECT_EQ(GrReportDatabase::GetCurrent(), nullptr);
}

TEST_F(GrReportDatabaseTest, NewDatabaseIsModifiedAndAddsDocumentInformation) {
    GrReportDatabase database;
    EXPECT_TRUE(database.IsModified());
    EXPECT_TRUE(database.GetAddDocumentInfo());
    database.SetAddDocumentInfo(false);
    EXPECT_FALSE(database.GetAddDocumentInfo());
}

TEST_F(GrReportDatabaseTest, ScratchDocumentAndCloneStrategyAreMadeOnceAndCopyBetweenDocuments) {
    GrReportDatabase database;
    GADoc scratch = database.GetScratchDocument();
    ASSERT_TRUE(scratch.IsValid());
    // Documents are compared by GetDocImp because GADoc is a handle: two handles to one document
    // give the same pointer.
    EXPECT_EQ(database.GetScratchDocument().GetDocImp(), scratch.GetDocImp());
    EXPECT_NE(scratch.GetDocImp(), fDoc.GetDocImp());
    GADeepCloneStrategy& strategy = database.GetCloneStrategy();
    EXPECT_EQ(&database.GetCloneStrategy(), &strategy);

    // What the slices do with them: an array written into the scratch
    // document is deep-cloned into the database document.
    GAArray slices(scratch, kGAIndirect);
    GADict slice(scratch, kGAIndirect);
    slice.Put(GName("PageIndex"), GANumber(scratch, 7, kGADirect));
    slices.Append(slice);
    // Clone works on the handle it is called on: afterwards copy stands for the array in fDoc, as
    // the next check shows.
    GAArray copy = slices;
    copy.Clone(strategy, fDoc);
    EXPECT_EQ(copy.GetDoc().GetDocImp(), fDoc.GetDocImp());
    ASSERT_EQ(copy.GetCount(), 1);
    // The slice is an indirect dictionary of its own, so reading it back shows that the clone
    // followed the reference and did not copy the array alone. An element still in the scratch
    // document would fail the document check below.
    GAObject element;
    copy.Get(element, 0);
    GADict copied(element);
    EXPECT_EQ(copied.GetDoc().GetDocImp(), fDoc.GetDocImp());
    GAObject index;
    copied.Get(index, GName("PageIndex"));
    EXPECT_EQ(GANumber(index).GetLong(), 7);
}

}  // namespace
