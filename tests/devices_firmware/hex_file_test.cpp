// Intel HEX files read into images: the word images of the lift-block controllers and the linear files.
#include "devices/firmware/firmware_hex_file.h"
#include "hex_text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The unwritten image of Load: words of 0x3FFF.
std::uint8_t Blank(std::uint32_t address) {
    // Even addresses give 0xFF and odd ones 0x3F, forming little-endian words of 0x3FFF.
    // Blank(0x11) is 0x3F.
    return address % 2 == 0 ? 0xFF : 0x3F;
}

} // namespace

TEST(HexFileLoad, RecordsWithGapsFillTheImageAndSetTheLength) {
    HEXFILE hex(HEXFILE::LoaderImageSize);
    // The records come out of address order. Length is the highest byte written plus one: 0x101 +
    // 1 = 0x102.
    const std::string text = HexData(0x0000, {0x01, 0x02, 0x03, 0x04}) + HexData(0x0100, {0xAA, 0xBB}) +
                             HexData(0x0010, {0x55}) + HexEnd();
    ASSERT_TRUE(hex.LoadText(text));
    EXPECT_EQ(hex.Errors, 0);
    EXPECT_EQ(hex.Length, 0x0102u);
    // Bytes 01 02 read as the word 0x0201.
    EXPECT_EQ(hex.GetWord(0), 0x0201);
    EXPECT_EQ(hex.GetWord(1), 0x0403);
    EXPECT_EQ(hex.Image[0x10], 0x55);
    EXPECT_EQ(hex.Image[0x11], Blank(0x11));
    // Word 0x40 covers bytes 0x80 and 0x81, which lie between the records.
    EXPECT_EQ(hex.GetWord(0x40), 0x3FFF); // in the gap
    // Word 0x80 is made of bytes 0x100 and 0x101.
    EXPECT_EQ(hex.GetWord(0x80), 0xBBAA);
    EXPECT_EQ(hex.GetWord(HEXFILE::ImageWords - 1), 0x3FFF);
    EXPECT_FALSE(hex.ConfigSeen);
}

TEST(HexFileLoad, LineEndsMayBeLfOrMissingAtTheEnd) {
    HEXFILE hex(HEXFILE::LoaderImageSize);
    std::string text = HexData(0x0000, {0x12, 0x34}) + HexData(0x0002, {0x56, 0x78}) + HexEnd();
    // Each erase removes the CR of a CRLF and leaves the LF.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n"))
        text.erase(at, 1);
    text.pop_back(); // no line end after the end record
    ASSERT_TRUE(hex.LoadText(text));
    EXPECT_EQ(hex.GetWord(0), 0x3412);
    EXPECT_EQ(hex.GetWord(1), 0x7856);
    // Length 4 covers bytes 0 to 3.
    EXPECT_EQ(hex.Length, 4u);
}

TEST(HexFileLoad, ConfigurationWordsGoToTheirAreaSwappedInPairs) {
    HEXFILE hex(HEXFILE::LoaderImageSize);
    Bytes config;
    for (int i = 0; i < 32; ++i)
        config.push_back(static_cast<std::uint8_t>(i));
    // Thirty-two configuration bytes, valued 0 to 31, are placed at address 0x4000.
    ASSERT_TRUE(hex.LoadText(HexData(0x0000, {0x11, 0x22}) + HexData(0x4000, config) + HexEnd()));
    EXPECT_TRUE(hex.ConfigSeen);
    for (std::size_t i = 0; i < 32; i += 2) {
        // Each pair is swapped, so Config[0] is 1 and Config[1] is 0.
        EXPECT_EQ(hex.Config[i], i + 1) << i;
        EXPECT_EQ(hex.Config[i + 1], i) << i;
    }
    // Bytes 0x4000..0x401F would be words 0x2000..0x200F, and these stay blank.
    for (std::uint32_t w = 0x2000; w < 0x2010; ++w)
        EXPECT_EQ(hex.GetWord(w), 0x3FFF) << w;
    // The length comes only from the two bytes at address 0.
    EXPECT_EQ(hex.Length, 2u); // the configuration does not count
}

TEST(HexFileLoad, FormatErrorsFailTheWholeLoad) {
    const std::string good = HexData(0x0000, {0x01, 0x02});
    std::string badSum = good;
    // Index 14 is the second checksum digit after ":", the count, the address, the type and the
    // data. The flip between '0' and '1', or to '0', changes the checksum.
    badSum[14] = badSum[14] == '0' ? '1' : '0'; // the checksum's last digit
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"bad checksum", badSum + HexEnd()},
        {"lower-case digits", ":02000000abcd84\r\n" + HexEnd()},
        {"not a digit", ":0200000012G45A\r\n" + HexEnd()},
        {"no colon", "02000000123458\r\n" + HexEnd()},
        {"no end record", good},
        {"cut inside a record", good + ":0400000001"},
        {"empty file", ""},
        {"address 0x8000 and above", HexData(0x7FFF, {0x01, 0x02}) + HexEnd()},
        {"beyond the image size", HexData(0x2000, {0x01}) + HexEnd()}, // default size 8192
    };
    // "address 0x7FFF and above": two bytes at 0x7FFF reach 0x8000. "beyond the image size":
    // 0x2000 equals the default 8192.
    for (const Case& c : cases) {
        HEXFILE hex; // 8192 bytes
        EXPECT_FALSE(hex.LoadText(c.text)) << c.name;
        // Every refusal counts at least one error.
        EXPECT_GT(hex.Errors, 0) << c.name;
    }
}

TEST(HexFileLoad, TheDefaultImageHoldsTheWholeFillAndTheTopAddressKeepsItsLength) {
    HEXFILE small;
    ASSERT_TRUE(small.LoadText(HexData(0x1FFE, {0x12, 0x34}) + HexEnd()));
    EXPECT_GE(small.Image.size(), HEXFILE::ImageWords * 2);
    // The default image is large enough that the last word reads as blank.
    EXPECT_EQ(small.GetWord(HEXFILE::ImageWords - 1), 0x3FFF);
    // Two bytes at 0x1FFE give 0x1FFE + 2 = 0x2000.
    EXPECT_EQ(small.Length, 0x2000u);

    HEXFILE full(HEXFILE::LoaderImageSize);
    ASSERT_TRUE(full.LoadText(HexData(0x7FFE, {0x12, 0x34}) + HexEnd()));
    // Two bytes at 0x7FFE end at 0x8000, the top of the loader image.
    EXPECT_EQ(full.Length, 0x8000u);
    EXPECT_EQ(full.GetWord(0x3FFF), 0x3412);

    HEXFILE wide(0x10000);
    ASSERT_TRUE(wide.LoadLinearText(HexData(0xFFFF, {0x5A}) + HexEnd()));
    // One byte at 0xFFFF gives 0x10000, a length that needs more than 16 bits.
    EXPECT_EQ(wide.Length, 0x10000u);
    EXPECT_EQ(wide.Image[0xFFFF], 0x5A);
}

TEST(HexFileLoadLinear, ExtendedAddressesChooseImageConfigurationOrNothing) {
    HEXFILE hex(HEXFILE::LoaderImageSize);
    Bytes config(32);
    for (std::size_t i = 0; i < config.size(); ++i)
        config[i] = static_cast<std::uint8_t>(0xC0 + i);
    // In the type-4 records the data 00 30 selects upper address 0x0030, the configuration area.
    // There 32 bytes are given and 30 kept. Upper 0x0001 drops its data, and upper 0 returns to
    // the image.
    const std::string text = HexData(0x0000, {0x01, 0x02}) + // upper 0: image
                             HexRecord(2, 0, {0x10, 0x00}) + // segment: read and dropped
                             HexData(0x0100, {0x03}) +       // still upper 0
                             HexRecord(4, 0, {0x00, 0x30}) + HexData(0x0000, config) + // 30 taken, 2 dropped
                             HexRecord(4, 0, {0x00, 0x01}) + HexData(0x0004, {0x77}) + // dropped
                             HexRecord(4, 0, {0x00, 0x00}) + HexData(0x0200, {0x04}) + HexEnd();
    ASSERT_TRUE(hex.LoadLinearText(text));
    EXPECT_EQ(hex.Image[0], 0x01);
    EXPECT_EQ(hex.Image[1], 0x02);
    // The linear loader fills gaps with 0xFF, so odd bytes are not 0x3F here.
    EXPECT_EQ(hex.Image[2], 0xFF); // filled with 0xFF, not 0x3FFF
    EXPECT_EQ(hex.Image[3], 0xFF);
    EXPECT_EQ(hex.Image[4], 0xFF);
    EXPECT_EQ(hex.Image[0x100], 0x03);
    EXPECT_EQ(hex.Image[0x200], 0x04);
    // The highest image byte is 0x200, giving 0x201. The byte under upper 0x0001 does not count.
    EXPECT_EQ(hex.Length, 0x201u);
    EXPECT_TRUE(hex.ConfigSeen);
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(hex.Config[i], 0xC0 + i) << i; // not swapped
    EXPECT_EQ(hex.Config[30], 0);
    EXPECT_EQ(hex.Config[31], 0);
}

TEST(HexFileLoadLinear, StartRecordsAndAddressesBeyondTheImageAreRefused) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"type 3", HexRecord(3, 0, {0, 0, 0, 0}) + HexEnd()},
        {"type 5", HexRecord(5, 0, {0, 0, 0, 0}) + HexEnd()},
        {"short type 4", HexRecord(4, 0, {0x30}) + HexEnd()},
        {"beyond the image", HexData(0x8000, {0x01}) + HexEnd()},
        {"bad checksum", ":02000004003099\r\n" + HexEnd()},
    };
    for (const Case& c : cases) {
        HEXFILE hex(HEXFILE::LoaderImageSize);
        // Each of these texts must be refused by the linear loader.
        EXPECT_FALSE(hex.LoadLinearText(c.text)) << c.name;
    }
}

TEST(HexFileLoad, ReadsFilesAndRefusesAMissingOne) {
    TempFolder folder;
    folder.Write("fw.hex", HexData(0x0000, {0xEF, 0xBE}) + HexEnd());
    HEXFILE hex(HEXFILE::LoaderImageSize);
    ASSERT_TRUE(hex.Load(folder.File("fw.hex")));
    EXPECT_EQ(hex.GetWord(0), 0xBEEF);
    // Both loaders give 0xBEEF for the same file, since the fill only covers bytes that were not
    // written.
    ASSERT_TRUE(hex.LoadLinear(folder.File("fw.hex")));
    EXPECT_EQ(hex.GetWord(0), 0xBEEF);

    EXPECT_FALSE(hex.Load(folder.File("missing.hex")));
    // A missing file counts exactly one error.
    EXPECT_EQ(hex.Errors, 1);
    // A failed load does not create the file.
    EXPECT_FALSE(folder.Exists("missing.hex"));
}
