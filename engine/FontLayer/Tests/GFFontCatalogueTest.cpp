/*
 * Fills the process-wide catalogue with three managers, looks them up by number, then edits the
 * folder list of one. Because the instance is shared, the test empties it before and after. The
 * reference taken to a manager is not used past the final release.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GFFontCatalogue.h"

TEST(GFFontCatalogueTest, ManagersAreHeldByNumberWithTheirOwnFolderLists) {
    GFFontCatalogue& catalogue = GFFontCatalogue::Instance();
    catalogue.ReleaseInfoManagers();
    for (const char* file : {"/u/FontInfo_FallBack.dat", "/u/FontInfo_Default.dat", "/u/FontInfo_Job.dat"})
        catalogue.AddManager(std::unique_ptr<GFFontInfoManager>(new GFFontInfoManager(file)));
    // A null manager takes no number, so the count stays 3.
    catalogue.AddManager(nullptr);
    ASSERT_EQ(catalogue.GetManagerCount(), 3);
    EXPECT_EQ(catalogue.GetManager(2)->GetFile(), "/u/FontInfo_Job.dat");
    EXPECT_EQ(catalogue.GetManager(3), nullptr);
    EXPECT_EQ(catalogue.GetManager(-1), nullptr);

    GFFontInfoManager& user = *catalogue.GetManager(2);
    EXPECT_EQ(user.GetOwnFolder(), "/u");
    // The manager's own folder and a folder already listed are not added.
    EXPECT_FALSE(user.AddFolder("/u"));
    // A trailing slash makes no difference when folders are compared, and "/fonts/" is later
    // listed as "/fonts".
    EXPECT_FALSE(user.AddFolder("/u/"));
    EXPECT_TRUE(user.AddFolder("/fonts/"));
    EXPECT_FALSE(user.AddFolder("/fonts"));
    EXPECT_TRUE(user.AddFolder("/more"));
    EXPECT_EQ(user.GetFolders(), (std::vector<std::string>{"/fonts", "/more"}));
    EXPECT_TRUE(catalogue.GetManager(0)->GetFolders().empty());
    user.RemoveAllFolders();
    EXPECT_TRUE(user.GetFolders().empty());
    catalogue.ReleaseInfoManagers();
    EXPECT_EQ(catalogue.GetManagerCount(), 0);
}
