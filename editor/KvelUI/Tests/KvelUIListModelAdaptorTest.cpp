// The adaptor a list view reads its client's model through: a plain list,
// an editable list and a table each answer as themselves, and what the
// client cannot do is refused rather than dropped.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "KvelUIListModelAdaptor.h"
#include "KvelUIStringModels.h"
#include "KvelUIValueModels.h"

namespace list_model_adaptor_test {

using KvelUI::ListModelAdaptor;

// A list that is neither editable nor split into columns.
class ReadOnlyList : public KvelUI::KvelUIListModel {
public:
    uint32_t GetSize() override { return 2; }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return &fItems[index % 2]; }
    KvelUI::KvelUIPersistentStringModel fItems[2];
};

TEST(ListModelAdaptorTest, EachKindOfClientAnswersAsItself) {
    ReadOnlyList plain;
    KvelUI::KvelUIStringListModel strings;
    strings.AppendString(u"one");
    KvelUI::KvelUIStringTableModel table(3);
    table.AppendRow();
    table.SetCellText(0, 2, u"third");
    struct Case {
        KvelUI::KvelUIListModel* client;
        uint32_t size;
        bool editable;
        int32_t columns;
    };
    const Case cases[] = {{&plain, 2, false, 1}, {&strings, 1, true, 1}, {&table, 1, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns * 10 + int(c.editable));
        ListModelAdaptor adaptor(c.client);
        EXPECT_EQ(c.client, adaptor.GetClient());
        EXPECT_EQ(c.size, adaptor.GetSize());
        EXPECT_EQ(c.client->GetItem(0), adaptor.GetItem(0));
        EXPECT_EQ(c.editable, adaptor.CanInsert(0));
        EXPECT_EQ(c.editable, adaptor.CanRemove(0));
        EXPECT_EQ(c.columns, adaptor.GetColumnCount());
        KvelUI::KvelUIModel* item = adaptor.GetItem(0);
        // Without columns of its own every column shows the item.
        KvelUI::KvelUIModel* last = adaptor.GetChild(item, c.columns - 1);
        if (c.columns == 1) EXPECT_EQ(item, last);
        else EXPECT_EQ(u"third", dynamic_cast<KvelUI::KvelUIStringModel&>(*last).GetValue());
    }
}

TEST(ListModelAdaptorTest, EditsReachAnEditableClientAndAreRefusedOtherwise) {
    KvelUI::KvelUIStringListModel strings;
    ListModelAdaptor adaptor(&strings);
    adaptor.InsertItem(0, new KvelUI::KvelUIPersistentStringModel(u"b"));
    adaptor.InsertItem(0, new KvelUI::KvelUIPersistentStringModel(u"a"));
    adaptor.ReplaceItem(1, new KvelUI::KvelUIPersistentStringModel(u"c"));
    ASSERT_EQ(2u, strings.GetSize());
    EXPECT_EQ(u"a", strings.GetString(0));
    EXPECT_EQ(u"c", strings.GetString(1));
    std::unique_ptr<KvelUI::KvelUIModel> removed(adaptor.RemoveItem(0));
    EXPECT_EQ(u"a", dynamic_cast<KvelUI::KvelUIStringModel&>(*removed).GetValue());
    EXPECT_EQ(1u, adaptor.GetSize());

    ReadOnlyList plain;
    ListModelAdaptor refusing(&plain);
    KvelUI::KvelUIPersistentStringModel item(u"x");
    EXPECT_THROW(refusing.InsertItem(0, &item), std::logic_error);
    EXPECT_THROW(refusing.ReplaceItem(0, &item), std::logic_error);
    EXPECT_THROW(refusing.RemoveItem(0), std::logic_error);
    EXPECT_EQ(2u, refusing.GetSize());
}

}  // namespace list_model_adaptor_test
