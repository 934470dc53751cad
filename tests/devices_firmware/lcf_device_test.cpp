// Reading a block's controller settings over a simulated line.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "devices/firmware/lcf_device.h"
#include "firmware_line.h"

namespace {

// The helpers only set up the simulated block. The device and access come from FirmwareLine, and
// each test then calls LcfReadFromDevice once per case.
class LcfDevice : public FirmwareLine {
protected:
    // A link controller of the version with its configuration bytes 0, 9, 12, 13.
    void LinkController(std::uint8_t version) {
        Block([&](SimDevice& d) {
            // Command 248 answers with the version in its second byte. Configuration bytes 0, 9,
            // 12 and 13 come back as ULine, OhrMask, UseUKL and UseOPEN: 11, 249, 90 and 18 in the
            // first test.
            d.Commands[248] = {0, version};
            d.Config[0] = 11;
            d.Config[9] = 249;
            d.Config[12] = 90;
            d.Config[13] = 18;
        });
    }
    // A lift controller of the version: register n holds n + 100.
    void LiftController(std::uint8_t version) {
        // Without this attribute the read stops after the link controller, as the first test
        // shows. That test's expected record has no lift controller fields.
        device->Attrib |= AttribBit::LiftControllerPolled;
        Block([&](SimDevice& d) {
            // Parameter 101 is read back as VersionLK.
            d.Parameters[101] = version;
            for (int n = 0; n < 64; ++n)
                d.ServiceRegisters[n] = static_cast<std::uint8_t>(n + 100);
            // Register 0 is overwritten with 'Z', the byte that reads back as the EnableFaza
            // switch.
            d.ServiceRegisters[0] = 'Z';
        });
    }

    // This is a fixture field, so every loop case of a test reads into the same record.
    LCFDATA record;
};

} // namespace

TEST_F(LcfDevice, LinkControllerAloneGivesItsFiveValues) {
    LinkController(120);
    ASSERT_TRUE(LcfReadFromDevice(record, device, access));
    LCFDATA expected;
    expected.Name = "Лифт 1";
    expected.OhrMask = 249;
    expected.ULine = 11;
    expected.VersionKS = 120;
    expected.UseOPEN = 18;
    expected.UseUKL = 90;
    EXPECT_EQ(record, expected);
    // The line is taken once for the whole read and given back once.
    EXPECT_EQ(access.Locks, 1);
    EXPECT_EQ(access.Unlocks, 1);
}

TEST_F(LcfDevice, VersionDecidesWhichExtraBytesAreRead) {
    struct Case {
        std::uint8_t version, useOpen, useUkl;
    } cases[] = {{104, 0, 0}, {105, 18, 0}, {106, 18, 90}, {149, 18, 90}, {150, 0, 90}};
    for (const Case& c : cases) {
        LinkController(c.version);
        ASSERT_TRUE(LcfReadFromDevice(record, device, access)) << int(c.version);
        EXPECT_EQ(record.UseOPEN, c.useOpen) << int(c.version);
        EXPECT_EQ(record.UseUKL, c.useUkl) << int(c.version);
    }
}

// Registers 3 to 5 are inverted: register 3 holds 103, which reads back as ~103 = 152. Registers
// 12 to 19, 22 to 31 and 44 onward are not used. Registers 37 to 43 fill PorogLK.
TEST_F(LcfDevice, LiftControllerRegistersAreReadWithThreeInverted) {
    LinkController(120);
    LiftController(60);
    ASSERT_TRUE(LcfReadFromDevice(record, device, access));
    EXPECT_EQ(record.VersionLK, 60);
    EXPECT_EQ(record.EnableFaza, 'Z');
    EXPECT_EQ(record.EnableUKSL, 101);
    EXPECT_EQ(record.EnableUB, 102);
    EXPECT_EQ(record.PorogR0, static_cast<std::uint8_t>(~103));
    EXPECT_EQ(record.PorogR4L, static_cast<std::uint8_t>(~104));
    EXPECT_EQ(record.PorogR4H, static_cast<std::uint8_t>(~105));
    EXPECT_EQ(record.Register6, 106);
    EXPECT_EQ(record.ANormMask, 107);
    EXPECT_EQ(record.ATimeMask, 108);
    EXPECT_EQ(record.ATime, 109);
    EXPECT_EQ(record.PorogUB, 110);
    EXPECT_EQ(record.UBStop, 111);
    EXPECT_EQ(record.RazgonBS, 120);
    EXPECT_EQ(record.Floors, 121);
    EXPECT_EQ(record.MinMS, 132);
    EXPECT_EQ(record.MaxMS, 133);
    EXPECT_EQ(record.MinBS, 134);
    EXPECT_EQ(record.MaxBS, 135);
    EXPECT_EQ(record.UkslKS, 136);
    EXPECT_EQ(record.PorogLK, (std::array<std::uint8_t, 7>{137, 138, 139, 140, 141, 142, 143}));
    EXPECT_EQ(access.Unlocks, 1);
}

TEST_F(LcfDevice, OlderLiftControllerHasNoThresholdRegisters) {
    LinkController(120);
    LiftController(40);
    ASSERT_TRUE(LcfReadFromDevice(record, device, access));
    EXPECT_EQ(record.VersionLK, 40);
    // Version 40 leaves the seven threshold bytes at zero, while UkslKS (register 36) is still
    // read.
    EXPECT_EQ(record.PorogLK, (std::array<std::uint8_t, 7>{}));
    EXPECT_EQ(record.UkslKS, 136);
}

TEST_F(LcfDevice, RefusedDevicesTakeNoLine) {
    LinkController(120);
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint32_t attrib, handled;
        bool refuse;
    } cases[] = {
        {"other kind", 5, 0, 0, false},
        {"switched off", 0, 0x80, 0, false},
        {"no link", 0, 0, 0x4000, false},
        {"line not given", 0, 0, 0, true},
    };
    // The fields are set afresh in each case, so each case has exactly one cause of refusal.
    for (const Case& c : cases) {
        device->Type = c.kind;
        device->Attrib = c.attrib;
        device->HandledState = c.handled;
        access.Refuse = c.refuse;
        EXPECT_FALSE(LcfReadFromDevice(record, device, access)) << c.name;
    }
    EXPECT_FALSE(LcfReadFromDevice(record, nullptr, access));
    // No case reaches a lock, not even the one where the line itself is refused.
    EXPECT_EQ(access.Locks, 0);
    EXPECT_EQ(access.Unlocks, 0);
}

TEST_F(LcfDevice, DeviceFallingSilentKeepsWhatWasReadAndGivesTheLineBack) {
    LinkController(120);
    LiftController(60);
    // Link controller: 5 requests; parameter 101: 2; a register read: a synchronisation and 3 steps.
    Block([](SimDevice& d) {
        d.Firmware.Enable(120);
        // That makes 15 answers: the five link controller requests, the two for parameter 101 and
        // two register reads. The registers read are UBStop and PorogUB, registers 11 and 10.
        // PorogR0 is never reached, so it stays 0.
        d.Firmware.AnswersLeft = 5 + 2 + 2 * 4;
    });
    // The read fails, yet it keeps the values it already has and still unlocks the line.
    EXPECT_FALSE(LcfReadFromDevice(record, device, access));
    EXPECT_EQ(record.OhrMask, 249);
    EXPECT_EQ(record.VersionLK, 60);
    EXPECT_EQ(record.UBStop, 111);
    EXPECT_EQ(record.PorogUB, 110);
    EXPECT_EQ(record.PorogR0, 0);
    EXPECT_EQ(access.Locks, 1);
    EXPECT_EQ(access.Unlocks, 1);
}
