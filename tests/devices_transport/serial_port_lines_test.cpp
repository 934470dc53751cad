// Modem lines and driver failures, with a fake driver on a pseudo-terminal.
#include "devices/transport/serial_port.h"

#include "devices/transport/serial_port_path.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

namespace {

// The fixture registers the pseudo-terminal's slave path under this COM number and sets Port to
// one less. The path table is keyed by the number, while Port holds the number minus one.
constexpr int TestComNumber = 7;

// Records the time-outs it is given and can refuse them or the status query.
class RecordingDevice : public PtySerialDevice {
public:
    using PtySerialDevice::PtySerialDevice;
    // Given is stored before the call is refused or passed on. A test can therefore inspect the
    // time-outs that Open or SetTimeout asked for even when RefuseTimeouts makes the call fail.
    bool SetTimeouts(const SerialTimeouts& timeouts) override {
        Given = timeouts;
        return !RefuseTimeouts && PtySerialDevice::SetTimeouts(timeouts);
    }
    // With FailStatus set, the base query is skipped and the call fails. Otherwise ExtraErrors is
    // ORed into whatever error bits the base reports, which lets a test inject a chosen error
    // word.
    bool ClearErrors(std::uint32_t& errors, SerialPortStatus& status) override {
        if (FailStatus)
            return false;
        const bool ok = PtySerialDevice::ClearErrors(errors, status);
        errors |= ExtraErrors;
        return ok;
    }
    SerialTimeouts Given;
    bool RefuseTimeouts = false;
    bool FailStatus = false;
    std::uint32_t ExtraErrors = 0;
};

class SerialLines : public ::testing::Test {
protected:
    // The raw device pointer is taken before ownership moves into COM, so it stays valid as long
    // as com lives. The FakeModemLines object is shared with the driver, so the test can read
    // every line change and write the driver records.
    SerialLines() : lines(std::make_shared<FakeModemLines>()) {
        auto owned = std::make_unique<RecordingDevice>(lines);
        device = owned.get();
        com = std::make_unique<COM>(std::move(owned));
        SetSerialDevicePath(TestComNumber, pty.SlavePath());
        com->Port = TestComNumber - 1;
    }
    // Removes the path override so the mapping made in the constructor does not reach other tests.
    ~SerialLines() override { ClearSerialDevicePaths(); }

    PtyPair pty;
    std::shared_ptr<FakeModemLines> lines;
    RecordingDevice* device;
    std::unique_ptr<COM> com;
};

} // namespace

TEST_F(SerialLines, DtrAndRtsFollowTheProgramAndDropOnClose) {
    EXPECT_FALSE(com->SetDtr(true)); // closed: nothing happens
    EXPECT_TRUE(lines->Events().empty());
    ASSERT_TRUE(com->Open());
    EXPECT_FALSE(com->Dtr);
    EXPECT_FALSE(com->Rts);

    EXPECT_TRUE(com->SetRtsLine(true));
    EXPECT_TRUE(com->SetDtr(true));
    EXPECT_TRUE(com->PutByte(0x81));
    EXPECT_TRUE(com->SetDtr(false));
    EXPECT_TRUE(com->Rts);
    EXPECT_FALSE(com->Dtr);
    EXPECT_TRUE(lines->Rts());
    EXPECT_FALSE(lines->Dtr());

    EXPECT_TRUE(com->Close());
    EXPECT_FALSE(com->Rts);
    EXPECT_FALSE(lines->Rts());
    // After SetDtr(false), Close adds its own DTR=0 and then RTS=0. So Close lowers DTR even when
    // it is already low, and always lowers DTR before RTS.
    const std::vector<std::string> expected = {"RTS=1", "DTR=1", "W=81", "DTR=0", "DTR=0", "RTS=0"};
    EXPECT_EQ(lines->Events(), expected);
}

TEST_F(SerialLines, ModemStatusFromTheDriverOnlyWhileOpen) {
    lines->SetStatus(SerialModem::CtsOn | SerialModem::RlsdOn);
    EXPECT_EQ(com->ModemStatus(), 0u);
    ASSERT_TRUE(com->Open());
    EXPECT_EQ(com->ModemStatus(), SerialModem::CtsOn | SerialModem::RlsdOn);
}

TEST_F(SerialLines, TimeoutsFollowTheConstantAndTheBaudIndex) {
    struct Case {
        int BaudIndex, Timeout;
        std::uint32_t PerByte;
    };
    // Every constant field takes Timeout, while the per-byte multiplier follows the baud index.
    // Index 0 gives 100, index 3 gives 9, and indices 7 and 11 give 1, the same values
    // ByteTimeMultiplier returns in the table test.
    for (const Case& c : {Case{7, 100, 1}, Case{0, 100, 100}, Case{11, 250, 1}, Case{3, 40, 9}}) {
        com->BaudIndex = c.BaudIndex;
        com->Timeout = c.Timeout;
        ASSERT_TRUE(com->Open());
        const SerialTimeouts& t = device->Given;
        EXPECT_EQ(t.ReadInterval, std::uint32_t(c.Timeout));
        EXPECT_EQ(t.ReadTotalConstant, std::uint32_t(c.Timeout));
        EXPECT_EQ(t.WriteTotalConstant, std::uint32_t(c.Timeout));
        EXPECT_EQ(t.ReadTotalMultiplier, c.PerByte);
        EXPECT_EQ(t.WriteTotalMultiplier, c.PerByte);
        com->Close();
    }
    ASSERT_TRUE(com->Open());
    EXPECT_TRUE(com->SetTimeout(30));
    EXPECT_EQ(device->Given.ReadInterval, 30u);

    // Refused time-outs close the port.
    device->RefuseTimeouts = true;
    // The refusal closes the port. A later Open also fails, because Open sets time-outs too and
    // the device still refuses them.
    EXPECT_FALSE(com->SetTimeout(40));
    EXPECT_FALSE(com->IsOpen());
    EXPECT_FALSE(com->Open());
    EXPECT_FALSE(com->IsOpen());
}

TEST_F(SerialLines, LineErrorsAndAFailedStatusQuery) {
    ASSERT_TRUE(com->Open());
    device->ExtraErrors = SerialError::TxFull;
    com->UpdateErrors();
    EXPECT_TRUE(com->HasLineErrors());
    // ExtraErrors is assigned, not ORed, so TxFull is gone. The remaining bit does not count for
    // HasLineErrors.
    device->ExtraErrors = 0x20; // not a line error
    com->UpdateErrors();
    EXPECT_FALSE(com->HasLineErrors());
    device->FailStatus = true;
    com->UpdateErrors();
    // When the status query fails, ErrorWord becomes all ones, HasLineErrors reports an error, and
    // InQueue reads as zero.
    EXPECT_EQ(com->ErrorWord, 0xFFFFFFFFu);
    EXPECT_TRUE(com->HasLineErrors());
    EXPECT_EQ(com->InQueue(), 0u);
}
