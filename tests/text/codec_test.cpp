// Code page 932 and UTF-8 file text.
#include "text/codec.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(Cp932, SymbolsMapToTheFullWidthForms) {
    // Plain Shift-JIS would give U+2212, U+301C, U+00A5 and U+203E here.
    EXPECT_EQ(DecodeCp932("\x81\x7C\x81\x60\x81\x8F\x81\x50"), U"－～￥￣");
    EXPECT_EQ(EncodeCp932(U"－～￥￣"), "\x81\x7C\x81\x60\x81\x8F\x81\x50");
}

TEST(Cp932, DecodesKanjiKanaAndHalfWidthKatakana) {
    EXPECT_EQ(DecodeCp932("\x8E\x52\x93\x63\x91\xBE\x98\x59"), U"山田太郎");
    EXPECT_EQ(DecodeCp932("ABC\xB1\xB2\xB3,\x81\x40"), U"ABCｱｲｳ,\u3000");
    // A trail byte in the ASCII range belongs to its lead byte: 0x835C is "ソ", not "ƒ\".
    EXPECT_EQ(DecodeCp932("\x83\x5C\x81\x5B"), U"ソー");
    EXPECT_EQ(EncodeCp932(U"ソー"), "\x83\x5C\x81\x5B");
    // The kanji zero that digit conversion writes.
    EXPECT_EQ(EncodeCp932(U"一〇"), "\x88\xEA\x81\x5A");
}

TEST(Cp932, BadBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeCp932("a\xFD"
                          "b"),
              U"a\uFFFDb");
    EXPECT_EQ(DecodeCp932("\xA0x"), U"\uFFFDx");
    EXPECT_EQ(DecodeCp932("x\x82"), U"x\uFFFD"); // a lead byte cut off at the end
}

TEST(Cp932, UnencodableCharactersAreCounted) {
    size_t bad = 0;
    EXPECT_EQ(EncodeCp932(U"a😀b", &bad), "ab");
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(EncodeForFile(U"山"), "\x8E\x52");
    EXPECT_EQ(EncodeForFile(U"😀"), "\xEF\xBB\xBF\xF0\x9F\x98\x80");
}

TEST(FileText, WhatWeWriteReadsBackAsTheSameText) {
    // Plain code page 932 where it reads back; otherwise UTF-8 with a byte-order mark: for characters the code
    // page maps one way only, and for code page 932 bytes that would pass for UTF-8 ("凜山", "ﾃｽ").
    const struct {
        std::u32string text;
        bool cp932;
    } rows[] = {
        {U"山田太郎,１２３－４５６７", true},
        {U"ｱｲｳ", true},
        {U"1−2−3", false},
        {U"〜", false},
        {U"¥100", false},
        {U"凜山", false},
        {U"ﾃｽ", false},
        {U"", true},
    };
    for (const auto& r : rows) {
        const std::string bytes = EncodeForFile(r.text);
        EXPECT_EQ(DecodeFileText(bytes), r.text) << ToUtf8(r.text);
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) != 0, r.cp932) << ToUtf8(r.text);
    }
}

TEST(FileText, DetectsUtf8AndFallsBackToCp932) {
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF\xE5\xB1\xB1\xE7\x94\xB0"), U"山田");
    EXPECT_EQ(DecodeFileText("\xE5\xB1\xB1\xE7\x94\xB0"), U"山田");
    EXPECT_EQ(DecodeFileText("\x8E\x52\x93\x63"), U"山田");
    EXPECT_EQ(DecodeFileText("abc"), U"abc");
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF"), U"");
    EXPECT_EQ(DecodeFileText(""), U"");
}

TEST(Utf8, RoundTripsAndReplacesInvalidSequences) {
    const std::u32string text = U"山田 ｱ😀\u3000";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("a\xC0\x80z"), U"a\uFFFD\uFFFDz");
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // a surrogate
}

} // namespace
} // namespace varnel
