// Stored actions: a value is found only under its key and with its type.
#include <gtest/gtest.h>

#include "GMatrixBase.h"
#include "GOValueDict.h"
#include "GTable.h"

TEST(GOValueDictTest, AGetterFindsOnlyItsOwnType) {
    GOValueDict stored;
    GTable<int32_t> table;
    table.Append(1);
    table.Append(5);
    stored.PutLong(1, 42);
    stored.PutBool(2, true);
    stored.PutLongTable(3, table);
    stored.PutMatrix(4, GMatrixBase<double>(2, 0, 0, 2, 5, 6));
    EXPECT_TRUE(stored.Has(3));
    EXPECT_FALSE(stored.Has(5));

    int32_t number = -7;
    bool flag = false;
    GTable<int32_t> read;
    GMatrixBase<double> matrix;
    // Right key and type.
    EXPECT_TRUE(stored.GetLong(1, number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(stored.GetBool(2, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(stored.GetLongTable(3, read));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[1], 5);
    EXPECT_TRUE(stored.GetMatrix(4, matrix));
    EXPECT_EQ(matrix.e, 5);
    // Another type or an absent key: false, the output kept.
    number = -7;
    EXPECT_FALSE(stored.GetLong(2, number));
    EXPECT_FALSE(stored.GetLong(3, number));
    EXPECT_FALSE(stored.GetLong(9, number));
    EXPECT_EQ(number, -7);
    flag = false;
    EXPECT_FALSE(stored.GetBool(1, flag));
    EXPECT_FALSE(flag);
    // A table is found only where a table was stored.
    GTable<int32_t> none;
    EXPECT_FALSE(stored.GetLongTable(1, none));
    EXPECT_EQ(none.Count(), 0);
    // Putting again replaces the value and its type.
    stored.PutBool(1, false);
    EXPECT_FALSE(stored.GetLong(1, number));
    EXPECT_TRUE(stored.GetBool(1, flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(stored.Count(), 4);
}
