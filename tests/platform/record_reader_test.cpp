#include "platform/record_reader.h"

#include <gtest/gtest.h>

namespace kinemo {
namespace {

TEST(RecordReader, ZerosInTheDataAreCompleteAValueCutShortIsNot) {
    // 0 as int, -2 as int, 1.5f, the byte 7, "ab", then two bytes of an int.
    TMemoryStream stream({0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0xC0, 0x3F, 7, 'a', 'b', 0x11, 0x22});
    TRecordReader in(stream);
    EXPECT_EQ(in.Remaining(), 17);
    EXPECT_EQ(in.Int(), 0);
    EXPECT_EQ(in.Int(), -2);
    EXPECT_EQ(in.Float(), 1.5f);
    EXPECT_EQ(in.Byte(), 7);
    EXPECT_EQ(in.String(2), "ab");
    EXPECT_TRUE(in.Complete());
    EXPECT_EQ(in.Int(), 0) << "a value cut short reads as 0";
    EXPECT_FALSE(in.Complete());
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(RecordReader, EveryKindOfShortReadIsNoticed) {
    const std::vector<uint8_t> three{1, 2, 3};
    {
        TMemoryStream s(three);
        TRecordReader in(s);
        in.Float();
        EXPECT_FALSE(in.Complete());
    }
    {
        TMemoryStream s(three);
        TRecordReader in(s);
        EXPECT_EQ(in.String(4), std::string("\1\2\3"));
        EXPECT_FALSE(in.Complete());
    }
    {
        TMemoryStream s;
        TRecordReader in(s);
        EXPECT_EQ(in.Byte(), 0);
        EXPECT_FALSE(in.Complete());
    }
    {
        // Marked unusable by its reader, the record stays so; reading goes on.
        TMemoryStream s(three);
        TRecordReader in(s);
        in.Fail();
        EXPECT_EQ(in.Byte(), 1);
        EXPECT_FALSE(in.Complete());
    }
}

}  // namespace
}  // namespace kinemo
