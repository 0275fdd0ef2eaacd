// Documents of the UI framework: titles, the modified flag, files.
#include <gtest/gtest.h>

#include "KvelUIDocument.h"

using KvelUI::KvelUIDocumentOnDisk;

TEST(KvelUIDocumentTest, BindingAFileSetsTheFlagAndTheTitle) {
    auto* document = new KvelUIDocumentOnDisk(u"untitled");
    EXPECT_FALSE(document->HasFile());
    EXPECT_EQ(document->GetTitle(), u"untitled");
    document->SetFile(KvelSys::FileSpec(std::string("/tmp/name.pdf")));
    EXPECT_TRUE(document->HasFile());
    EXPECT_EQ(document->GetTitle(), u"name.pdf");
    EXPECT_FALSE(document->IsModified());
    document->SetModified(true);
    EXPECT_TRUE(document->GetModifiedFlag());
    document->Close();
}
