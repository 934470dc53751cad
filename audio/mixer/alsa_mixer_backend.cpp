/*
 * Builds one mixer per ALSA card. The constructor reads each card's names and whether it has
 * capture and playback streams, loads its simple mixer elements, keeps the active ones and passes
 * their descriptions to BuildAlsaCardLayout. ReadControl and WriteControl turn a layout control
 * into the element positions it names and, by its binding, read or set a volume, a switch, a boost
 * level or an enumerated item through the helpers in the unnamed namespace. Element positions in
 * the layout index Card::Elements, because both lists are filled in the same order, and Cards and
 * Cards_ grow together with one entry per card.
 */
#include "audio/mixer/alsa_mixer_backend.h"

#include "audio/alsa_cards.h"

#include "core/files/serial_log.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace {

// Installed as ALSA's process-wide error handler, so the library prints nothing and failures are
// seen only through return values.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// 20 dB in ALSA's hundredths of a decibel: the boost that an on/off boost switch stands for.
constexpr long BoostOnDb = 2000;

// A common volume or switch counts as playback. An item whose name cannot be read still gets an
// empty entry, so later items keep their positions. Channels is 1 only for mono playback and 2
// otherwise, capture-only elements included.
AlsaMixerElement DescribeElement(snd_mixer_elem_t* elem) {
    AlsaMixerElement e;
    e.Name = snd_mixer_selem_get_name(elem);
    e.PlaybackVolume = snd_mixer_selem_has_playback_volume(elem) || snd_mixer_selem_has_common_volume(elem);
    e.PlaybackSwitch = snd_mixer_selem_has_playback_switch(elem) || snd_mixer_selem_has_common_switch(elem);
    e.CaptureVolume = snd_mixer_selem_has_capture_volume(elem);
    e.CaptureSwitch = snd_mixer_selem_has_capture_switch(elem);
    e.Enumerated = snd_mixer_selem_is_enumerated(elem);
    if (e.Enumerated) {
        e.CaptureEnum = snd_mixer_selem_is_enum_capture(elem);
        const int items = snd_mixer_selem_get_enum_items(elem);
        for (int i = 0; i < items; ++i) {
            char name[64] = {};
            if (snd_mixer_selem_get_enum_item_name(elem, static_cast<unsigned>(i), sizeof name - 1, name) ==
                0)
                e.Items.emplace_back(name);
            else
                e.Items.emplace_back();
        }
    }
    e.Channels = snd_mixer_selem_is_playback_mono(elem) ? 1 : 2;
    return e;
}

// Any negative ALSA return is Error. Zero and positive returns are NoError.
std::uint32_t ResultOf(int error) {
    return error < 0 ? MixerResult::Error : MixerResult::NoError;
}

// Reads only the front left channel and converts it with the element's range through
// VolumeFromRaw.
std::uint32_t ReadVolume(snd_mixer_elem_t* elem, bool capture, std::int32_t& value) {
    long minimum = 0, maximum = 0, raw = 0;
    const int error = capture ? snd_mixer_selem_get_capture_volume_range(elem, &minimum, &maximum)
                              : snd_mixer_selem_get_playback_volume_range(elem, &minimum, &maximum);
    if (error < 0)
        return MixerResult::Error;
    const int got = capture ? snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &raw)
                            : snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &raw);
    if (got < 0)
        return MixerResult::Error;
    value = VolumeFromRaw(raw, minimum, maximum);
    return MixerResult::NoError;
}

// One raw level is written to every channel, so channels that differed become equal.
std::uint32_t WriteVolume(snd_mixer_elem_t* elem, bool capture, std::int32_t value) {
    long minimum = 0, maximum = 0;
    const int error = capture ? snd_mixer_selem_get_capture_volume_range(elem, &minimum, &maximum)
                              : snd_mixer_selem_get_playback_volume_range(elem, &minimum, &maximum);
    if (error < 0)
        return MixerResult::Error;
    const long raw = VolumeToRaw(value, minimum, maximum);
    return ResultOf(capture ? snd_mixer_selem_set_capture_volume_all(elem, raw)
                            : snd_mixer_selem_set_playback_volume_all(elem, raw));
}

std::uint32_t ReadSwitch(snd_mixer_elem_t* elem, bool capture, int& on) {
    return ResultOf(capture ? snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on)
                            : snd_mixer_selem_get_playback_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on));
}

std::uint32_t WriteSwitch(snd_mixer_elem_t* elem, bool capture, bool on) {
    return ResultOf(capture ? snd_mixer_selem_set_capture_switch_all(elem, on ? 1 : 0)
                            : snd_mixer_selem_set_playback_switch_all(elem, on ? 1 : 0));
}

// The raw levels of a boost level element for off and on.
bool BoostLevels(snd_mixer_elem_t* elem, bool capture, long& off, long& on) {
    // off is the range minimum. on is the raw level nearest +20 dB, used only when it lies above
    // the minimum; otherwise on is the maximum. A range 0..3 mapped to 0, 10, 20 and 30 dB gives
    // on = 2.
    long maximum = 0;
    if ((capture ? snd_mixer_selem_get_capture_volume_range(elem, &off, &maximum)
                 : snd_mixer_selem_get_playback_volume_range(elem, &off, &maximum)) < 0)
        return false;
    on = maximum;
    long nearest = 0;
    if ((capture ? snd_mixer_selem_ask_capture_dB_vol(elem, BoostOnDb, 0, &nearest)
                 : snd_mixer_selem_ask_playback_dB_vol(elem, BoostOnDb, 0, &nearest)) == 0 &&
        nearest > off)
        on = nearest;
    return true;
}

std::uint32_t ReadBoostLevel(snd_mixer_elem_t* elem, bool capture, std::int32_t& value) {
    long off = 0, on = 0, raw = 0;
    if (!BoostLevels(elem, capture, off, on))
        return MixerResult::Error;
    const int got = capture ? snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &raw)
                            : snd_mixer_selem_get_playback_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &raw);
    if (got < 0)
        return MixerResult::Error;
    // Any level above the minimum reads as on, not only the exact on level.
    value = raw > off ? 1 : 0;
    return MixerResult::NoError;
}

std::uint32_t WriteBoostLevel(snd_mixer_elem_t* elem, bool capture, std::int32_t value) {
    long off = 0, on = 0;
    if (!BoostLevels(elem, capture, off, on))
        return MixerResult::Error;
    const long raw = value ? on : off;
    return ResultOf(capture ? snd_mixer_selem_set_capture_volume_all(elem, raw)
                            : snd_mixer_selem_set_playback_volume_all(elem, raw));
}

// Only a failure on front left is an error. The other channels are then set in turn, and the loop
// stops at the first one the element refuses.
std::uint32_t WriteEnum(snd_mixer_elem_t* elem, unsigned item) {
    int error = snd_mixer_selem_set_enum_item(elem, SND_MIXER_SCHN_FRONT_LEFT, item);
    if (error < 0)
        return MixerResult::Error;
    for (int channel = SND_MIXER_SCHN_FRONT_RIGHT; channel <= SND_MIXER_SCHN_LAST; ++channel)
        if (snd_mixer_selem_set_enum_item(elem, static_cast<snd_mixer_selem_channel_id_t>(channel), item) < 0)
            break;
    return MixerResult::NoError;
}

} // namespace

// Card numbers come from snd_card_next until it gives -1. A card whose control interface will not
// open gets no entry at all. A card whose mixer fails to attach, register or load keeps a null
// Handle and a layout with no elements.
AlsaMixerBackend::AlsaMixerBackend() {
    snd_lib_error_set_handler(QuietAlsa);
    int number = -1;
    while (snd_card_next(&number) == 0 && number >= 0) {
        const std::string id = "hw:" + std::to_string(number);
        Card card;
        card.Number = number;
        MixerCaps caps;
        caps.ManufacturerId = 65535;
        caps.ProductId = 65535;
        // The library's major version goes into the high byte and the minor into the low byte: 1.2
        // gives 0x0102.
        caps.DriverVersion = static_cast<std::uint32_t>(SND_LIB_MAJOR << 8 | SND_LIB_MINOR);
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, id.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t* info = nullptr;
        snd_ctl_card_info_alloca(&info);
        if (snd_ctl_card_info(ctl, info) == 0) {
            caps.Name = snd_ctl_card_info_get_name(info);
            // Manufacturer gets the driver name and Product the mixer name. If the info cannot be
            // read, the three names stay as MixerCaps made them.
            caps.Manufacturer = snd_ctl_card_info_get_driver(info);
            caps.Product = snd_ctl_card_info_get_mixername(info);
        }
        card.HasCapture = AlsaCardHasStream(ctl, SND_PCM_STREAM_CAPTURE);
        card.HasPlayback = AlsaCardHasStream(ctl, SND_PCM_STREAM_PLAYBACK);
        snd_ctl_close(ctl);

        std::vector<AlsaMixerElement> elements;
        if (snd_mixer_open(&card.Handle, 0) == 0) {
            if (snd_mixer_attach(card.Handle, id.c_str()) < 0 ||
                snd_mixer_selem_register(card.Handle, nullptr, nullptr) < 0 ||
                snd_mixer_load(card.Handle) < 0) {
                snd_mixer_close(card.Handle);
                card.Handle = nullptr;
            }
        }
        if (card.Handle) {
            for (snd_mixer_elem_t* elem = snd_mixer_first_elem(card.Handle); elem;
                 elem = snd_mixer_elem_next(elem)) {
                // Inactive elements are left out of both lists, so element positions count only
                // active elements.
                if (!snd_mixer_selem_is_active(elem))
                    continue;
                card.Elements.push_back(elem);
                elements.push_back(DescribeElement(elem));
            }
        }
        // The name is cut to 31 characters before the layout is built, and WaveDeviceName returns
        // this cut name.
        caps.Name = caps.Name.substr(0, 31);
        Cards.push_back(BuildAlsaCardLayout(caps, elements));
        Cards_.push_back(std::move(card));
    }
    if (Cards_.empty() && SerialLog)
        SerialLog->Write("Микшер: звуковые карты не найдены");
}

AlsaMixerBackend::~AlsaMixerBackend() {
    for (Card& card : Cards_)
        if (card.Handle)
            snd_mixer_close(card.Handle);
}

// Returns the name of the first card, in card order, with a stream of that direction. With none,
// the name is empty and the result is BadDeviceId.
std::uint32_t AlsaMixerBackend::WaveDeviceName(WaveDirection direction, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < Cards_.size(); ++i) {
        if (direction == WaveDirection::Input ? Cards_[i].HasCapture : Cards_[i].HasPlayback) {
            name = Cards[i].Caps.Name;
            return MixerResult::NoError;
        }
    }
    return MixerResult::BadDeviceId;
}

// The caller passes a mixer index below the card count, because only element is checked. A card
// without a loaded mixer, or a position outside its active elements (-1 included), gives null.
snd_mixer_elem_t* AlsaMixerBackend::ElementOf(std::uint32_t mixer, int element) const {
    const Card& card = Cards_[mixer];
    if (!card.Handle || element < 0 || static_cast<std::size_t>(element) >= card.Elements.size())
        return nullptr;
    return card.Elements[static_cast<std::size_t>(element)];
}

std::uint32_t AlsaMixerBackend::ReadControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                            std::uint32_t count, std::int32_t* values) {
    // Pending mixer events are handled first so that values changed elsewhere are seen.
    if (Cards_[mixer].Handle)
        snd_mixer_handle_events(Cards_[mixer].Handle);
    const int first = control.Elements.empty() ? -1 : control.Elements.front();
    snd_mixer_elem_t* elem = ElementOf(mixer, first);
    // Only CaptureSwitchSelect may go on without a first element, since it looks up each of its
    // elements itself.
    if (!elem && control.Binding != AlsaBinding::CaptureSwitchSelect)
        return MixerResult::InvalidControl;
    int on = 0;
    std::uint32_t result = MixerResult::NoError;
    switch (control.Binding) {
    case AlsaBinding::PlaybackVolume:
    case AlsaBinding::CaptureVolume:
        return ReadVolume(elem, control.Binding == AlsaBinding::CaptureVolume, values[0]);
    case AlsaBinding::PlaybackMute:
    case AlsaBinding::CaptureMute:
        result = ReadSwitch(elem, control.Binding == AlsaBinding::CaptureMute, on);
        // Mute is the inverted switch: a switch that is on reads as value 0, not muted.
        values[0] = on ? 0 : 1;
        return result;
    case AlsaBinding::PlaybackBoost:
    case AlsaBinding::CaptureBoost:
        result = ReadSwitch(elem, control.Binding == AlsaBinding::CaptureBoost, on);
        values[0] = on ? 1 : 0;
        return result;
    case AlsaBinding::PlaybackBoostLevel:
    case AlsaBinding::CaptureBoostLevel:
        return ReadBoostLevel(elem, control.Binding == AlsaBinding::CaptureBoostLevel, values[0]);
    case AlsaBinding::EnumSelect: {
        unsigned item = 0;
        if (snd_mixer_selem_get_enum_item(elem, SND_MIXER_SCHN_FRONT_LEFT, &item) < 0)
            return MixerResult::Error;
        // Only the current item gets 1: item 2 with count 4 gives 0, 0, 1, 0.
        for (std::uint32_t i = 0; i < count; ++i)
            values[i] = i == item ? 1 : 0;
        return MixerResult::NoError;
    }
    case AlsaBinding::CaptureSwitchSelect:
        // One value per named element, each that element's capture switch. It stops with Error at
        // the first element missing or unreadable.
        for (std::uint32_t i = 0; i < count && i < control.Elements.size(); ++i) {
            snd_mixer_elem_t* source = ElementOf(mixer, control.Elements[i]);
            if (!source || ReadSwitch(source, true, on) != MixerResult::NoError)
                return MixerResult::Error;
            values[i] = on ? 1 : 0;
        }
        return MixerResult::NoError;
    default:
        return MixerResult::InvalidControl;
    }
}

std::uint32_t AlsaMixerBackend::WriteControl(std::uint32_t mixer, const MixerLayoutControl& control,
                                             std::uint32_t count, const std::int32_t* values) {
    const int first = control.Elements.empty() ? -1 : control.Elements.front();
    snd_mixer_elem_t* elem = ElementOf(mixer, first);
    if (!elem && control.Binding != AlsaBinding::CaptureSwitchSelect)
        return MixerResult::InvalidControl;
    switch (control.Binding) {
    case AlsaBinding::PlaybackVolume:
    case AlsaBinding::CaptureVolume:
        return WriteVolume(elem, control.Binding == AlsaBinding::CaptureVolume, values[0]);
    case AlsaBinding::PlaybackMute:
    case AlsaBinding::CaptureMute:
        // A mute value of 0 turns the switch on.
        return WriteSwitch(elem, control.Binding == AlsaBinding::CaptureMute, values[0] == 0);
    case AlsaBinding::PlaybackBoost:
    case AlsaBinding::CaptureBoost:
        return WriteSwitch(elem, control.Binding == AlsaBinding::CaptureBoost, values[0] != 0);
    case AlsaBinding::PlaybackBoostLevel:
    case AlsaBinding::CaptureBoostLevel:
        return WriteBoostLevel(elem, control.Binding == AlsaBinding::CaptureBoostLevel, values[0]);
    case AlsaBinding::EnumSelect: {
        // The first nonzero value chooses the item by its position: 0, 0, 1, 0 selects item 2. All
        // zeros gives InvalidValue.
        const std::int32_t* chosen =
            std::find_if(values, values + count, [](std::int32_t v) { return v != 0; });
        if (chosen == values + count)
            return MixerResult::InvalidValue;
        return WriteEnum(elem, static_cast<unsigned>(chosen - values));
    }
    case AlsaBinding::CaptureSwitchSelect:
        // It stops at the first element that fails, and switches written before that keep their
        // new state.
        for (std::uint32_t i = 0; i < count && i < control.Elements.size(); ++i) {
            snd_mixer_elem_t* source = ElementOf(mixer, control.Elements[i]);
            if (!source || WriteSwitch(source, true, values[i] != 0) != MixerResult::NoError)
                return MixerResult::Error;
        }
        return MixerResult::NoError;
    default:
        return MixerResult::InvalidControl;
    }
}
