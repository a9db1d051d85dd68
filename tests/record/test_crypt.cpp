// The letter scrambler, and scrambled record files of the three versions.
#include "record/Crypt.h"

#include <gtest/gtest.h>

#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"
#include "tests/record/ScrambleFixture.h"

namespace {

constexpr std::uint16_t K = TCrypt::StepConstant;

}  // namespace

TEST(Crypt, SeedWords)
{
    struct Case {
        std::int32_t seed;
        bool swapped;
        std::uint16_t a, b;
    };
    const Case cases[] = {
        {65537, false, 1, 1}, {65537, true, 1, 1},          {2, false, 2, 0},
        {2, true, 0, 2},      {-1, false, 0xFFFF, 0xFFFF}, {0x12345678, true, 0x1234, 0x5678},
    };
    for (const Case& c : cases) {
        TCrypt crypt;
        crypt.SetSeed(c.seed, c.swapped);
        EXPECT_EQ(crypt.WordA, c.a) << c.seed;
        EXPECT_EQ(crypt.WordB, c.b) << c.seed;
    }
    TCrypt constructed(0x00030002, true);
    EXPECT_EQ(constructed.WordA, 2);
    EXPECT_EQ(constructed.WordB, 3);
    EXPECT_TRUE(constructed.Enabled);
}

TEST(Crypt, EachValueIsTheSumOfTheTwoBeforePlusTheConstant)
{
    TCrypt crypt(0, true);
    const std::uint16_t v1 = crypt.NextValue();
    const std::uint16_t v2 = crypt.NextValue();
    const std::uint16_t v3 = crypt.NextValue();
    EXPECT_EQ(v1, K);
    EXPECT_EQ(v2, static_cast<std::uint16_t>(K + K));
    EXPECT_EQ(v3, static_cast<std::uint16_t>(v1 + v2 + K));
    EXPECT_EQ(crypt.WordA, v2);
    EXPECT_EQ(crypt.WordB, v3);

    crypt.SetSeed(static_cast<std::int32_t>(0xFFFFFFFFu), false);
    EXPECT_EQ(crypt.NextValue(), static_cast<std::uint16_t>(0xFFFF + 0xFFFF + K));
}

TEST(Crypt, OnlyCapitalsBeforeTheFirstDoubleByteCharacterMoveTheGenerator)
{
    struct Case {
        std::string text;
        int capitals;  // generator steps
    };
    const Case cases[] = {
        {"", 0},
        {"dd,b1,1,0 ;:[]", 0},
        {"QD,W1,12,0", 3},
        {"AB\x82\xa0" "CD", 2},
        {"\x82\xa0QD,W1", 0},
        {"az@[`{ZA", 2},
    };
    for (const Case& c : cases) {
        TCrypt crypt(4711, true);
        TCrypt reference(4711, true);
        const std::string decoded = crypt.Decode(c.text);
        for (int i = 0; i < c.capitals; ++i) {
            reference.NextValue();
        }
        EXPECT_EQ(crypt.NextValue(), reference.NextValue()) << c.text;
        EXPECT_EQ(decoded.size(), c.text.size());
        const size_t stop = c.text.find_first_of("\x82");
        EXPECT_EQ(decoded.substr(std::min(stop, decoded.size())),
                  c.text.substr(std::min(stop, c.text.size())));
        for (size_t i = 0; i < decoded.size() && i < stop; ++i) {
            const bool capital = c.text[i] >= 'A' && c.text[i] <= 'Z';
            EXPECT_EQ(decoded[i] >= 'A' && decoded[i] <= 'Z', capital) << c.text;
            if (!capital) {
                EXPECT_EQ(decoded[i], c.text[i]) << c.text;
            }
        }
    }
}

TEST(Crypt, DisabledChangesNothing)
{
    TCrypt crypt(99, false);
    TCrypt reference(99, false);
    EXPECT_EQ(crypt.Decode("QD,W1,12,0"), "QD,W1,12,0");
    EXPECT_EQ(crypt.Encode("QD,W1,12,0"), "QD,W1,12,0");
    EXPECT_EQ(crypt.NextValue(), reference.NextValue());
}

TEST(Crypt, DecodeUndoesEncodeInTheSameOrder)
{
    const std::vector<std::string> texts = {"QD,W1,12,0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                            "CC,MK,LABEL,0", "no capitals", "YA,B11,57,0"};
    for (bool swapped : {false, true}) {
        TCrypt encoder;
        encoder.SetEnabled(true);
        encoder.SetSeed(123456789, swapped);
        TCrypt decoder = encoder;
        bool changed = false;
        for (const std::string& text : texts) {
            const std::string encoded = encoder.Encode(text);
            changed = changed || encoded != text;
            EXPECT_EQ(decoder.Decode(encoded), text);
        }
        EXPECT_TRUE(changed);
    }
}

TEST(ScrambledRecords, ReadAsTheirPlainTwinForEveryVersion)
{
    for (const std::string version : {"VRK", "VRK2", "VRK3"}) {
        const std::string path =
            std::string(VRK_TEST_DATA) + "/record/scrambled-" + version + ".vrk";
        const std::string scrambled = ReadBytes(path);
        // The committed file is what the scrambler makes of the plain lines.
        ASSERT_EQ(scrambled, ScrambleRecord(ScrambleFixtureLines(version, false), version))
            << path;
        ASSERT_NE(scrambled, Crlf(ScrambleFixtureLines(version, false)));

        TVRKFile record;
        ASSERT_TRUE(record.LoadRecord(path));
        TVRKFile plain;
        plain.ReadRecordText(Crlf(ScrambleFixtureLines(version, true)));
        EXPECT_EQ(record.PlainText(), plain.PlainText()) << version;
        EXPECT_EQ(record.ReadOnlyAttr, version == "VRK") << version;
        EXPECT_EQ(record.Moves.GetMove(0).Label, "ABC") << version;
        EXPECT_EQ(record.Moves.LastMoveno(), 5) << version;
        ASSERT_EQ(record.Figures.size(), 3u) << version;
        EXPECT_EQ(record.Figures[1]->Moves.GetMove(2).X, 4) << version;
        EXPECT_EQ(record.Figures[1]->HashLines[0], ".#,HASH LINE") << version;
        EXPECT_EQ(record.Figures[0]->TextLines[0], "START OF THE GAME") << version;
        EXPECT_EQ(record.Header.Times[2].Used, 101) << version;
        // Saving writes plain text.
        EXPECT_NE(record.PlainText().find("Crypt=" + std::to_string(record.CryptNo) +
                                          ",PLAIN_VRK_FILE,"),
                  std::string::npos);
    }
}

TEST(ScrambledRecords, APlainRecordReadsTheSameWhateverItsCryptNumber)
{
    std::vector<std::string> lines = ScrambleFixtureLines("VRK2", true);
    const std::string reference = TextOf(Crlf(lines));
    for (const char* number : {"0", "1", "65535", "-7", "x"}) {
        lines[3] = std::string("Crypt=") + number + ",PLAIN_VRK_FILE,READ_WRITE";
        TVRKFile record;
        record.ReadRecordText(Crlf(lines));
        record.CryptNo = 54321;
        EXPECT_EQ(record.PlainText(), reference) << number;
    }
}
