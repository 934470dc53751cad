// The mixer controls that the settings name, with the search by kind for addresses from another computer.
#include "audio/mixer/mixer_settings.h"
#include "core/files/serial_log.h"
#include "platform/codec.h"
#include "tests/audio_mixer/two_cards.h"
#include "tests/support/settings_snapshot.h"
#include "tests/support/temp_folder.h"

#include <memory>

namespace {

// Adds a temp folder, a settings snapshot and a serial log named Kavlo.log to TwoCards. The log is
// published through the SerialLog global, so the tests can read back what the settings code
// reports.
class SettingControls : public TwoCards {
protected:
    void SetUp() override {
        TwoCards::SetUp();
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        SerialLog = Log.get();
    }
    // The global pointer is cleared before the log is destroyed, so nothing can write to a freed
    // log between the two steps.
    void TearDown() override {
        SerialLog = nullptr;
        Log.reset();
        TwoCards::TearDown();
    }
    // The log file is written in CP1251; it is converted to UTF-8 so it can be compared with the
    // Russian literals of the tests.
    std::string GeneralLog() const { return Cp1251ToUtf8(Dir.Read("Kavlo.log")); }

    TempFolder Dir;
    SettingsSnapshot Settings;
    // Members are destroyed in reverse order, so the log is closed before Settings and Dir are
    // destroyed.
    std::unique_ptr<SERIAL_LOG> Log;
};

} // namespace

// When the stored address exists on this machine it is selected directly. The value 1 lands in the
// first channel value of that control, and nothing is logged.
TEST_F(SettingControls, AStoredAddressThatExistsIsUsedAsItIs) {
    MicrMix = 1, MicrDst = 1, MicrSrc = 1, MicrCtrl = 1; // card B, Speakers, Line In, Mute
    ASSERT_TRUE(SetSettingMixerControlValue(MixerSettingLine::Micr, 1));
    EXPECT_EQ(Mixer->GetControlAddr(), 0x01010101u);
    EXPECT_EQ(Backend.Values(1, LayoutControl(1, 1, 1, 1).Record.ControlId)[0], 1);
    EXPECT_EQ(GeneralLog(), "");
}

// A stored address that is missing on this machine is logged once, then replaced by the result of
// a search by kind. If that search also fails, the failure is logged and false is returned.
TEST_F(SettingControls, AddressesFromAnotherComputerFallBackToTheSearchByKind) {
    struct Case {
        MixerSettingLine Line;
        MIXERADDR Stored;
        bool Found;
        std::uint32_t Addr;
        const char* Logged;
    };
    const Case cases[] = {
        {MixerSettingLine::Micr,
         {0, 1, 0, 5},
         true,
         0x00000100,
         "[Micr] 05000100 на этом компьютере не найден, "
         "выбран найденный по виду: 00000100"},
        {MixerSettingLine::Aux, {0, 9, 0, 0}, true, 0x00000200, "[Aux] 00000900"},
        {MixerSettingLine::MicRec, {4, 2, 0, 0}, true, 0x0001FF00, "[MicRec] 00000204"},
        {MixerSettingLine::Mute,
         {7, 255, 0, 0},
         false,
         0,
         "[Mute] 0000FF07 на этом компьютере не найден, по "
         "виду тоже не найден"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Line));
        // Every line is first marked as not set up with -1, and each case then stores only its own
        // line, so no address is left over from an earlier case.
        MicrMix = AuxMix = MuteMix = MicRecMix = -1;
        const auto store = [&](auto& mix, auto& dst, auto& src, auto& ctrl) {
            mix = c.Stored.Mix, dst = c.Stored.Dst, src = c.Stored.Src, ctrl = c.Stored.Ctrl;
        };
        switch (c.Line) {
        case MixerSettingLine::Micr:
            store(MicrMix, MicrDst, MicrSrc, MicrCtrl);
            break;
        case MixerSettingLine::Aux:
            store(AuxMix, AuxDst, AuxSrc, AuxCtrl);
            break;
        case MixerSettingLine::Mute:
            store(MuteMix, MuteDst, MuteSrc, MuteCtrl);
            break;
        case MixerSettingLine::MicRec:
            store(MicRecMix, MicRecDst, MicRecSrc, MicRecCtrl);
            break;
        }
        // MixerSettingAddr must read back exactly the four globals just stored.
        EXPECT_EQ(MixerSettingAddr(c.Line), c.Stored);
        ASSERT_EQ(SelectSettingMixerControl(c.Line), c.Found);
        if (c.Found) {
            EXPECT_EQ(Mixer->GetControlAddr(), c.Addr);
        }
        // The log grows across the cases, so only the presence of the expected text is checked.
        EXPECT_NE(GeneralLog().find(c.Logged), std::string::npos) << GeneralLog();
    }
    // Each stored address is reported once.
    MicRecCtrl = 4, MicRecSrc = 2, MicRecDst = 0, MicRecMix = 0;
    const std::size_t size = GeneralLog().size();
    EXPECT_TRUE(SelectSettingMixerControl(MixerSettingLine::MicRec));
    EXPECT_EQ(GeneralLog().size(), size);
}

// With Mix at -1 the line counts as not set up. Both calls return false without reading or writing
// the backend and without logging anything.
TEST_F(SettingControls, ANotSetUpControlIsNeitherSelectedNorSearched) {
    MicRecMix = -1;
    const int calls = Backend.ValueCalls;
    EXPECT_FALSE(SelectSettingMixerControl(MixerSettingLine::MicRec));
    EXPECT_FALSE(SetSettingMixerControlValue(MixerSettingLine::MicRec, 5));
    EXPECT_EQ(Backend.ValueCalls, calls);
    EXPECT_EQ(Backend.WriteCalls, 0);
    EXPECT_EQ(GeneralLog(), "");
}
