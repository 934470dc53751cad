// Firmware updates of simulated lift blocks: the byte loader of the link controllers and of other kinds,
// the word method of the older controllers, the transfer to a lift controller through a newer link
// controller, and what happens when the device, the file or the operator stops the update.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "devices/firmware/firmware_loader.h"
#include "firmware_line.h"
#include "hex_text.h"
#include "platform/codec.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One message the loader posted to the test window. It is copied out while the queue is pumped, so
// it stays readable afterwards. Text is left empty when the message carried no text.
struct Posted {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    std::string Text;
};

// A firmware image of the given length: bytes from a simple generator, word 3 = kind and board version,
// byte 516 = signature.
Bytes MakeImage(std::size_t length, std::uint16_t word3, char signature = 'S') {
    Bytes image(length);
    // A linear congruential generator seeded with 12345 fills the image, and each byte takes bits
    // 16..23 of the state. Two images of the same length, word and signature are therefore equal
    // byte for byte, which lets the tests rebuild what was sent.
    std::uint32_t x = 12345;
    for (auto& b : image) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    // Word 3 overwrites bytes 6 and 7 in little-endian order, so 0x3905 gives 0x05 then 0x39.
    image[6] = static_cast<std::uint8_t>(word3);
    image[7] = static_cast<std::uint8_t>(word3 >> 8);
    // An image of 516 bytes or fewer has no byte 516, so it carries no signature letter.
    if (length > 516)
        image[516] = static_cast<std::uint8_t>(signature);
    return image;
}

// The image as the byte loader sends it: the header at 512..515 over bytes 516..end.
Bytes WithHeader(Bytes image) {
    // Rounds the length to a 64-byte boundary and takes the last address. For 1024 bytes: (1086 &
    // 0xFFC0) - 1 = 1023, with no padding. For 1000 bytes the end is also 1023, and 24 bytes of
    // 0xFF are added. The mask keeps the end within the two header bytes.
    const std::size_t end = ((image.size() + 62) & 0xFFC0) - 1;
    image.resize(end + 1, 0xFF);
    // The sum covers bytes 516 to end and is stored as its low 16 bits, little-endian, at 512 and
    // 513. The end address goes to 514 and 515.
    unsigned sum = 0;
    for (std::size_t i = 516; i <= end; ++i)
        sum += image[i];
    image[512] = static_cast<std::uint8_t>(sum);
    image[513] = static_cast<std::uint8_t>(sum >> 8);
    image[514] = static_cast<std::uint8_t>(end);
    image[515] = static_cast<std::uint8_t>(end >> 8);
    return image;
}

// Word w from bytes 2w and 2w+1, little-endian. WordAt(image, 3) returns the word that MakeImage
// set.
std::uint16_t WordAt(const Bytes& image, std::size_t w) {
    return static_cast<std::uint16_t>(image[2 * w] | image[2 * w + 1] << 8);
}

class FirmwareLoader : public FirmwareLine {
protected:
    // Every message posted to the window reaches `posted`, but only while `queue` is pumped. The
    // loader thread never runs this callback itself.
    FirmwareLoader() {
        window = RegisterWindow(
            [this](Message& m) {
                posted.push_back({m.Msg, m.WParam, m.LParam, m.Text ? *m.Text : std::string()});
                return LRESULT{0};
            },
            queue);
    }
    // The window is unregistered in the destructor body, before the members `posted` and `queue`
    // are destroyed.
    ~FirmwareLoader() override { UnregisterWindow(window); }

    std::string WriteHex(const Bytes& image) {
        // Writes the whole image as HEX text from address 0. Each call overwrites the previous
        // fw.hex.
        folder.Write("fw.hex", HexImage(image, 0, image.size()));
        return folder.File("fw.hex");
    }

    // Runs an update to its end and collects what it posted.
    std::int32_t Run(const Bytes& image, bool liftController, bool check, bool verify,
                     std::int32_t kind = 0) {
        return RunFile(WriteHex(image), liftController, check, verify, kind);
    }
    std::int32_t RunFile(const std::string& file, bool liftController, bool check, bool verify,
                         std::int32_t kind = 0) {
        // The loader works on the fixture's device and TestLineAccess. Its lock counts therefore
        // add up over all the runs in one test.
        ThrUpd loader(kind, verify, liftController, device, access, window);
        loader.FileName = file;
        loader.Check = check;
        // Resume starts the thread and WaitFor blocks until it ends. The pump comes after that, so
        // `posted` holds the complete sequence of this run.
        loader.Resume();
        loader.WaitFor();
        queue.Pump();
        // A fatal exception in the loader fails the test even when the result matches.
        EXPECT_FALSE(loader.FatalException());
        return loader.Result();
    }

    std::vector<std::string> Texts(UINT msg) const {
        std::vector<std::string> texts;
        for (const Posted& p : posted)
            if (p.Msg == msg)
                texts.push_back(p.Text);
        return texts;
    }
    int Count(UINT msg) const {
        return static_cast<int>(
            std::count_if(posted.begin(), posted.end(), [&](const Posted& p) { return p.Msg == msg; }));
    }
    // A rfind at position 0 matches only at the start, so "X 11 F7" counts requests such as "X 11
    // F7 00".
    int RequestsWith(const std::string& prefix) const {
        const auto requests = sim.Requests();
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
    }
    // The update ends with its result, after the line was given back.
    void ExpectEnded(std::int32_t result) const {
        // ASSERT leaves at once on an empty list, before posted.back() would be read.
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back().Msg, WM_UPD_RESULT);
        EXPECT_EQ(posted.back().LParam, result);
        EXPECT_EQ(Count(WM_UPD_RESULT), 1);
        // Locks and Unlocks accumulate over every run in a test. Equality shows that each lock was
        // given back, not that there was exactly one.
        EXPECT_EQ(access.Locks, access.Unlocks);
        EXPECT_FALSE(access.Held);
    }

    // Holds fw.hex. The loader's Update.txt report is also read from here.
    TempFolder folder;
    MessageQueue queue;
    HWND window = 0;
    std::vector<Posted> posted;
};

} // namespace

TEST_F(FirmwareLoader, LinkControllerImageIsWrittenAndVerifiedByteForByte) {
    // Enables the simulated loader at version 160, the version named in the kind text below.
    Block([](SimDevice& d) { d.Firmware.Enable(160); });
    const Bytes image = MakeImage(1024, 0x3905, 'S');
    ASSERT_EQ(Run(image, false, true, true), UpdResult::Success);
    ExpectEnded(UpdResult::Success);

    const SimDevice d = Device();
    const Bytes sent = WithHeader(image);
    // 1024 bytes need no padding, and the end is 1023: 0xFF and 0x03 in the header.
    ASSERT_EQ(sent.size(), 1024u);
    EXPECT_EQ(sent[514], 0xFF); // end 1023
    EXPECT_EQ(sent[515], 0x03);
    // Only 512..1023 is compared, because nothing is sent below the header, as the next check
    // shows.
    EXPECT_TRUE(std::equal(sent.begin() + 512, sent.end(), d.Firmware.Flash.begin() + 512));
    EXPECT_EQ(d.Firmware.Flash[511], 0xFF); // nothing below the header
    // Byte 1024 lies past the end and stays blank.
    EXPECT_EQ(d.Firmware.Flash[1024], 0xFF);
    EXPECT_EQ(d.Firmware.Restarts, 1);
    // There are as many 82/83 requests as bytes from 512 to 1023, and half as many 84/85 requests.
    EXPECT_EQ(RequestsWith("X 11 82") + RequestsWith("X 11 83"), 512);
    EXPECT_EQ(RequestsWith("X 11 84") + RequestsWith("X 11 85"), 256);

    EXPECT_EQ(Texts(WM_UPD_KIND), (std::vector<std::string>{"КС второго поколения, версия 160"}));
    EXPECT_EQ(Texts(WM_UPD_PAGE),
              (std::vector<std::string>{"Записывается первая страница", "Проверка прошивки..."}));
    EXPECT_EQ(Count(WM_UPD_CLOCK), 1);
    // The last progress of the write pass and of the read-back: 1024 of 512..1024.
    UpdProgress last;
    // Messages are in posting order, so the loop leaves the last progress in `last`.
    for (const Posted& p : posted)
        if (p.Msg == WM_UPD_PROGRESS)
            last = UpdProgressOf(Message{p.Msg, p.WParam, p.LParam, nullptr});
    // Minimum 512 is the first byte sent, and Maximum 1024 is one past the end address 1023.
    EXPECT_EQ(last.Minimum, 512);
    EXPECT_EQ(last.Current, 1024);
    EXPECT_EQ(last.Maximum, 1024);
}

TEST_F(FirmwareLoader, SignatureLetterMustFitTheLinkControllerGeneration) {
    struct Case {
        std::uint16_t version;
        char signature;
        bool check;
        std::int32_t result;
    } cases[] = {
        {160, 'S', true, UpdResult::Success},
        {160, 'M', true, UpdResult::NotLinkFirmware},
        {160, 'M', false, UpdResult::Success},
        {120, 'M', true, UpdResult::Success},
        {120, 'S', true, UpdResult::NotLinkFirmware},
        {210, 'Z', true, UpdResult::Success},
        {300, 'K', true, UpdResult::Success},
        {108, 'X', true, UpdResult::Success}, // no letter before 109
    };
    for (const Case& c : cases) {
        Block([&](SimDevice& d) { d.Firmware.Enable(c.version); });
        // The list is cleared so that ExpectEnded checks only this case's messages. The access
        // counts keep accumulating and stay equal.
        posted.clear();
        EXPECT_EQ(Run(MakeImage(1024, 0x3905, c.signature), false, c.check, false), c.result) << c.version;
        ExpectEnded(c.result);
        // Bytes 512 and 513 hold the header checksum once written. The test expects them written
        // after a success and both still 0xFF after a refusal.
        EXPECT_EQ(Device().Firmware.Flash[512] != 0xFF || Device().Firmware.Flash[513] != 0xFF,
                  c.result == UpdResult::Success)
            << c.version << c.signature;
    }
}

TEST_F(FirmwareLoader, ReadBackMismatchIsReportedWithItsAddress) {
    struct Case {
        std::uint32_t cell;
        std::int32_t result;
    } cases[] = {{600, UpdResult::LowByteMismatch}, {601, UpdResult::HighByteMismatch}};
    for (const Case& c : cases) {
        Block([&](SimDevice& d) {
            d.Firmware.Enable(160);
            d.Firmware.BadCells = {c.cell};
        });
        posted.clear();
        // Rebuilt from an identical image to know which byte belongs in the bad cell.
        const Bytes sent = WithHeader(MakeImage(1024, 0x3905, 'S'));
        EXPECT_EQ(Run(MakeImage(1024, 0x3905, 'S'), false, true, true), c.result);
        ExpectEnded(c.result);
        EXPECT_EQ(Device().Firmware.Restarts, 0); // never stored
        // The expected line gives the cell as four hex digits, the complemented byte the bad cell
        // holds, and the byte that was sent.
        char line[64];
        std::snprintf(line, sizeof line, "Aдрес: %04X  Записан %02X вместо %02X", c.cell,
                      static_cast<std::uint8_t>(~sent[c.cell]), sent[c.cell]);
        // Update.txt is converted from CP1251 to UTF-8 before the search. The five leading spaces
        // and the CRLF are part of the match.
        const std::string report = Cp1251ToUtf8(folder.Read("Update.txt"));
        EXPECT_NE(report.find(std::string("     ") + line + "\r\n"), std::string::npos) << report;
    }
}

TEST_F(FirmwareLoader, AddressOtherThanExpectedStopsTheWrite) {
    Block([](SimDevice& d) {
        d.Firmware.Enable(160);
        d.Firmware.LoaderStart = 0x0203; // reports 0203 where 0200 is due
    });
    EXPECT_EQ(Run(MakeImage(1024, 0x3905, 'S'), false, true, false), UpdResult::WrongAddress);
    ExpectEnded(UpdResult::WrongAddress);
    // The report gives the expected address, then the reported one.
    EXPECT_NE(Cp1251ToUtf8(folder.Read("Update.txt")).find("Ожидается адрес: 0200 получен: 0203\r\n"),
              std::string::npos);
}

TEST_F(FirmwareLoader, DeviceFallingSilentHalfWayEndsTheUpdateAndFreesTheLine) {
    Block([](SimDevice& d) {
        d.Firmware.Enable(160);
        // After 200 answers the device stops answering, partway through the 1024-byte update.
        d.Firmware.AnswersLeft = 200;
    });
    EXPECT_EQ(Run(MakeImage(1024, 0x3905, 'S'), false, true, true), UpdResult::WriteCommandFailed);
    ExpectEnded(UpdResult::WriteCommandFailed);
    // The whole update ran under a single lock, which was given back after the failure.
    EXPECT_EQ(access.Locks, 1);
    EXPECT_EQ(Device().Firmware.Restarts, 0);
    // The line works for the next user.
    Block([](SimDevice& d) {
        // Revived for an ordinary command: status 1, loader off, and command 1 answers 0x12 0x34.
        d.Status = 1;
        d.Firmware.Enabled = false;
        d.Commands[1] = {0x12, 0x34};
    });
    ASSERT_TRUE(access.Lock(*device));
    // The command goes through the block that access hands out while the lock is held. AnswerLow
    // takes the second answer byte.
    EXPECT_TRUE(access.Block(*device)->SendCommand(0, 1, 1));
    EXPECT_EQ(block.AnswerLow, 0x34);
    // Unlocking keeps the fixture's lock counts even.
    access.Unlock(*device);
}

// A device may restart on the final command before it answers: the read-back decides, not that answer.
TEST_F(FirmwareLoader, TheReadBackNotTheFinalCommandDecides) {
    const Bytes image = MakeImage(1024, 0x3905, 'S');
    Block([](SimDevice& d) {
        d.Firmware.Enable(160);
        // The device leaves the final command unanswered.
        d.Firmware.RefuseFinish = true;
    });
    EXPECT_EQ(Run(image, false, true, true), UpdResult::Success);
    ExpectEnded(UpdResult::Success);
    // The final F7 00 command was sent at least once, and the update still counts as a success.
    EXPECT_GE(RequestsWith("X 11 F7 00"), 1);
    const Bytes sent = WithHeader(image);
    EXPECT_TRUE(std::equal(sent.begin() + 512, sent.end(), Device().Firmware.Flash.begin() + 512));

    Block([](SimDevice& d) {
        d.Status = 1; // back after its restart
        d.Firmware.Enable(160);
        d.Firmware.RefuseFinish = true;
        d.Firmware.BadCells = {700};
    });
    // Clears the log, so the F7 count below belongs to the second run alone.
    sim.ClearRequests();
    EXPECT_EQ(Run(image, false, true, true), UpdResult::LowByteMismatch);
    // Cell 700 fails the read-back, and no F7 command follows.
    EXPECT_EQ(RequestsWith("X 11 F7"), 0) << "a bad image is not stored";

    // The word method: the link controller restarts on its new page before it answers.
    Block([&](SimDevice& d) {
        d.Status = 1;
        d.Words.clear();
        // Version 90 takes the word method. Marker 0x120A sends the write to the page at 0x1000.
        d.Firmware.Enable(90);
        d.Firmware.RefuseFinish = true;
        d.Words[1] = 0x120A;
        d.Words[3] = 0x3905;
        for (std::uint16_t w = 5; w < 512; ++w) // nothing left to write: no write pauses
            d.Words[static_cast<std::uint16_t>(0x1000 + w)] = WordAt(image, w);
    });
    EXPECT_EQ(Run(image, false, true, true), UpdResult::Success);
    // The marker has switched to 0x160A even though the final command went unanswered.
    EXPECT_EQ(Device().Words.at(1), 0x160A);
}

TEST_F(FirmwareLoader, OtherKindsUseTheirProtocolAndVerifyToo) {
    // Type 13, passed again as the kind to Run, selects the 'Z' requests instead of 'X'.
    device->Type = 13;
    device->Attrib = 0; // 'Z' protocol
    Block([](SimDevice& d) { d.Firmware.Enable(0); });
    const Bytes image = MakeImage(2048, 0x1234, 'Q');
    ASSERT_EQ(Run(image, false, true, true, 13), UpdResult::Success);
    ExpectEnded(UpdResult::Success);
    const Bytes sent = WithHeader(image);
    const SimDevice d = Device();
    EXPECT_TRUE(std::equal(sent.begin() + 512, sent.end(), d.Firmware.Flash.begin() + 512));
    // A 2048-byte image ends at 2047, giving (2048 - 512) / 2 = 768 read-back requests.
    EXPECT_EQ(RequestsWith("Z 11 84") + RequestsWith("Z 11 85"), static_cast<int>(sent.size() - 512) / 2);
    EXPECT_EQ(RequestsWith("X "), 0);
    EXPECT_EQ(RequestsWith("Z 11 F8"), 0); // no version asked
    EXPECT_EQ(Texts(WM_UPD_KIND), (std::vector<std::string>{KindShortName(13)}));
    EXPECT_EQ(Texts(WM_UPD_PAGE), (std::vector<std::string>{"Запись прошивки...", "Проверка прошивки..."}));

    Block([](SimDevice& d) { d.Firmware.BadCells = {1000}; });
    // Cell 1000 is even, so the low byte is reported.
    EXPECT_EQ(Run(image, false, true, true, 13), UpdResult::LowByteMismatch);
    // An 8192-byte image is refused as too long, with verification off.
    EXPECT_EQ(Run(MakeImage(8192, 0x1234), false, true, false, 13), UpdResult::TooLong8191);
}

TEST_F(FirmwareLoader, LinkControllerWordMethodWritesTheOtherPageThenSwitches) {
    struct Case {
        std::uint16_t marker;
        std::uint16_t base;
        std::uint16_t newMarker;
    } cases[] = {{0x120A, 0x1000, 0x160A}, {0x160A, 0x0000, 0x120A}};
    const Bytes image = MakeImage(1024, 0x3905);
    for (const Case& c : cases) {
        Block([&](SimDevice& d) {
            d.Words.clear();
            d.Firmware.Enable(90);
            d.Words[1] = c.marker;
            d.Words[3] = 0x3905;
            // Word 0 is preset so the test can see that the update leaves it alone.
            d.Words[0] = 0xAAAA;
            // Every eighth word differs: each write costs the device's 8 ms.
            for (std::uint16_t w = 5; w < 512; ++w)
                if (w % 8 != 0)
                    d.Words[static_cast<std::uint16_t>(c.base + w)] = WordAt(image, w);
        });
        posted.clear();
        ASSERT_EQ(Run(image, false, true, true), UpdResult::Success) << c.marker;
        ExpectEnded(UpdResult::Success);
        const SimDevice d = Device();
        for (std::uint16_t w = 5; w < 512; ++w)
            ASSERT_EQ(d.Words.at(static_cast<std::uint16_t>(c.base + w)), WordAt(image, w)) << w;
        // Word 5 of the other page was never written.
        EXPECT_FALSE(d.Words.contains(static_cast<std::uint16_t>((c.base ^ 0x1000) + 5)));
        EXPECT_EQ(d.Words.at(1), c.newMarker);
        EXPECT_EQ(d.Words.at(0), 0xAAAA); // not first-time programming
        EXPECT_EQ(d.Words.at(2), WordAt(image, 2));
        EXPECT_EQ(d.Words.at(4), 0x2805);
        EXPECT_EQ(d.Firmware.Restarts, 1);
        // The first page message names the page being written, which differs by base.
        EXPECT_EQ(Texts(WM_UPD_PAGE).front(),
                  c.base ? "Записывается первая страница" : "Записывается нулевая страница");
    }
}

TEST_F(FirmwareLoader, LinkControllerWithoutPageMarkerIsProgrammedForTheFirstTime) {
    const Bytes image = MakeImage(1024, 0x3905);
    Block([&](SimDevice& d) {
        d.Firmware.Enable(90);
        for (std::uint16_t w = 5; w < 512; ++w)
            d.Words[static_cast<std::uint16_t>(0x1000 + w)] = WordAt(image, w); // little left to write
        // Word 300 of the 0x1000 page is zeroed, so at least one word must be written.
        d.Words[0x1000 + 300] = 0;
    });
    // Check and verify are both off for this run.
    ASSERT_EQ(Run(image, false, false, false), UpdResult::Success);
    const SimDevice d = Device();
    EXPECT_EQ(d.Words.at(0x1000 + 300), WordAt(image, 300));
    // Without a marker, word 0 takes the image's word, whereas 394 expects it kept when a marker
    // is present.
    EXPECT_EQ(d.Words.at(0), WordAt(image, 0));
    // The new marker is 0x160A, as when switching from 0x120A.
    EXPECT_EQ(d.Words.at(1), 0x160A);
    EXPECT_EQ(d.Words.at(3), 0x3905);
}

TEST_F(FirmwareLoader, WordMethodChecksTheImageAndTheBoard) {
    struct Case {
        const char* name;
        bool liftController;
        std::uint16_t imageWord3, deviceWord3, marker;
        std::int32_t result;
    } cases[] = {
        {"lift image to the link controller", false, 0x3005, 0x3905, 0x120A, UpdResult::NotLinkFirmware},
        {"link image to the lift controller", true, 0x3905, 0x3005, 0x120A, UpdResult::NotLiftFirmware},
        {"other board version", false, 0x3906, 0x3905, 0x120A, UpdResult::BoardMismatch},
        {"lift controller without page marker", true, 0x3005, 0x3005, 0x1234, UpdResult::NoRemoteUpdate},
    };
    for (const Case& c : cases) {
        Block([&](SimDevice& d) {
            d.Words.clear();
            d.Firmware.Enable(90);
            d.Words[1] = c.marker;
            d.Words[3] = c.deviceWord3;
        });
        EXPECT_EQ(Run(MakeImage(1024, c.imageWord3), c.liftController, true, false), c.result) << c.name;
        const SimDevice d = Device();
        // Only words 1 and 3 were set, so a size of 2 shows that nothing was written.
        EXPECT_EQ(d.Words.size(), 2u) << c.name; // nothing written
        EXPECT_EQ(d.Words.at(1), c.marker) << c.name;
    }
}

TEST_F(FirmwareLoader, LiftControllerWordMethodGoesThroughServiceWords) {
    // Marks the lift controller as polled, which routes the update to it.
    device->Attrib = AttribBit::LiftControllerPolled;
    const Bytes image = MakeImage(1024, 0x3005);
    Block([&](SimDevice& d) {
        d.Firmware.Enable(120);
        // The image words sit at base 0 under marker 0x160A. Words 5, 6, 200 and 511 are changed
        // so that the update must write them.
        d.Words[1] = 0x160A;
        d.Words[3] = 0x3005;
        for (std::uint16_t w = 5; w < 512; ++w)
            d.Words[w] = WordAt(image, w);
        for (std::uint16_t w : {5, 6, 200, 511})
            d.Words[w] = 0x1111;
    });
    ASSERT_EQ(Run(image, true, true, true), UpdResult::Success);
    ExpectEnded(UpdResult::Success);
    const SimDevice d = Device();
    for (std::uint16_t w = 5; w < 512; ++w)
        ASSERT_EQ(d.Words.at(w), WordAt(image, w)) << w;
    // The marker switches from 0x160A to 0x120A.
    EXPECT_EQ(d.Words.at(1), 0x120A);
    EXPECT_FALSE(d.Words.contains(4)); // the link controller's word only
    EXPECT_EQ(d.Firmware.Restarts, 0);
    // The reset sequence ends it: F0 then FA three times.
    const auto requests = sim.Requests();
    // At least five requests are needed to compare the tail below.
    ASSERT_GE(requests.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(requests.end() - 5, requests.end()),
        (std::vector<std::string>{"X 11 13 00", "X 11 14 F0", "X 11 15 FA", "X 11 14 FA", "X 11 15 FA"}));
}

TEST_F(FirmwareLoader, LiftControllerBehindNewerLinkControllerTakesTheImageAsServiceSteps) {
    device->Attrib = AttribBit::LiftControllerPolled;
    // A version-160 link controller passes the image on to the lift controller.
    Block([](SimDevice& d) { d.Firmware.Enable(160); });
    const Bytes image = MakeImage(1024, 0x3005, 'L');
    ASSERT_EQ(Run(image, true, false, false), UpdResult::Success);
    ExpectEnded(UpdResult::Success);
    const Bytes sent = WithHeader(image);
    const SimDevice d = Device();
    // The image lands in LiftFlash, not in the link controller's Flash.
    EXPECT_TRUE(std::equal(sent.begin() + 512, sent.end(), d.Firmware.LiftFlash.begin() + 512));
    EXPECT_EQ(d.Firmware.TransferEnds, 1);
    EXPECT_EQ(Texts(WM_UPD_KIND), (std::vector<std::string>{"Лифтовой контроллер"}));

    // The 'S' letter is refused as lift firmware even with check off.
    EXPECT_EQ(Run(MakeImage(1024, 0x3005, 'S'), true, false, false), UpdResult::NotLiftFirmware);
    Block([](SimDevice& d) {
        d.Firmware.Enable(160);
        d.Firmware.BadCells = {700};
    });
    // Bad cell 700 during the transfer fails the exchange.
    EXPECT_EQ(Run(image, true, false, false), UpdResult::LiftExchangeFailed);

    // The lift controller restarts on the first end marker: it brings nothing back and answers no more.
    Block([](SimDevice& d) {
        d.Firmware.Enable(160);
        d.Firmware.EndMarkersAnswered = 1;
    });
    EXPECT_EQ(Run(image, true, false, false), UpdResult::Success);
    EXPECT_TRUE(std::equal(sent.begin() + 512, sent.end(), Device().Firmware.LiftFlash.begin() + 512));
    // Silent at the first end marker: the end of the transfer was not taken.
    Block([](SimDevice& d) {
        d.Status = 1; // back after its restart
        d.Firmware.Enable(160);
        d.Firmware.EndMarkersAnswered = 0;
    });
    EXPECT_EQ(Run(image, true, false, false), UpdResult::WriteFlashFailed);
}

TEST_F(FirmwareLoader, BadFilesNeverReachTheLine) {
    Block([](SimDevice& d) { d.Firmware.Enable(160); });
    const Bytes image = MakeImage(1022, 0x3905); // 511 words
    EXPECT_EQ(Run(image, false, true, false), UpdResult::NoHexData);
    // The HEX text of a valid 1024-byte image, lowered in case. HEXFILE refuses lower-case digits.
    std::string lower = HexImage(MakeImage(1024, 0x3905), 0, 1024);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char ch) { return static_cast<char>(std::tolower(ch)); });
    folder.Write("lower.hex", lower);
    EXPECT_EQ(RunFile(folder.File("lower.hex"), false, true, false), UpdResult::NoHexData);
    EXPECT_EQ(RunFile(folder.File("missing.hex"), false, true, false), UpdResult::NoHexData);
    // None of the three bad files took the line or sent a request.
    EXPECT_EQ(access.Locks, 0);
    EXPECT_TRUE(sim.Requests().empty());
    // Each refused file still posts one result, and `posted` is not cleared between the runs.
    EXPECT_EQ(Count(WM_UPD_RESULT), 3);

    access.Refuse = true;
    // With Refuse set, Lock returns false and the result is NoPort.
    EXPECT_EQ(Run(MakeImage(1024, 0x3905), false, true, false), UpdResult::NoPort);
}

TEST_F(FirmwareLoader, ClosingTheWindowStopsTheLoaderWithoutWaitingOnIt) {
    Block([](SimDevice& d) { d.Firmware.Enable(160); });
    // 16000 bytes keep the write busy long enough for the window to close in the middle.
    const std::string file = WriteHex(MakeImage(16000, 0x3905, 'S'));
    // Kind 0, verify on, lift controller off, in the same argument order that RunFile uses.
    ThrUpd loader(0, true, false, device, access, window);
    loader.FileName = file;
    loader.Check = true;
    loader.Resume();
    // The window never pumps: the loader only posts. Once it is writing, the window closes.
    ASSERT_TRUE(sim.WaitForAnswers(50, 20000));
    UnregisterWindow(window);
    // PostMessage now fails, showing the window is gone while the loader still runs.
    EXPECT_FALSE(PostMessage(window, WM_UPD_RESULT, 0, 0));
    // Terminate asks the thread to stop. WaitFor returns once it has stopped, with Aborted.
    loader.Terminate();
    loader.WaitFor();
    EXPECT_EQ(loader.Result(), UpdResult::Aborted);
    // The line was taken once and given back once, and nothing was stored.
    EXPECT_EQ(access.Locks, 1);
    EXPECT_EQ(access.Unlocks, 1);
    EXPECT_EQ(Device().Firmware.Restarts, 0);
}
