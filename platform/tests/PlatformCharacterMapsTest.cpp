#include "platform/PlatformCharacterMaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

}  // namespace

// The CMap resources and the CID-to-Unicode tables are the folders of one
// installed package: absolute paths side by side.
TEST(PlatformCharacterMaps, TheCMapsAndTheCIDTablesLieSideBySide) {
    std::vector<std::string> folders;
    ASSERT_EQ(ovplatform::CMapResourceFolders(folders), 0);
    std::string tables;
    ASSERT_EQ(ovplatform::CIDToUnicodeFolder(tables), 0);
    ASSERT_FALSE(folders.empty());
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables[0], '/');
    for (const std::string& folder : folders) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder[0], '/');
        EXPECT_NE(folder, tables);
        EXPECT_EQ(ParentOf(folder), ParentOf(tables));
    }
}
