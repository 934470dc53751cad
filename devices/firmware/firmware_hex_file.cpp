/*
 * Parses Intel HEX text into a byte image and a separate configuration array. Load and LoadLinear
 * read the whole file, then Parse resets all state, pre-fills the image and calls ReadRecord until
 * an end record or an error. ReadRecord reads hex pairs through ReadByte, which adds every byte
 * into RecordSum for the checksum test, and hands data bytes to StoreByte. The Words format stores
 * every record's data at its 16-bit address, while the Linear format follows type-4 upper
 * addresses and keeps only upper address 0 and the configuration block. Errors accumulates over a
 * parse, and any error stops it.
 */
#include "devices/firmware/firmware_hex_file.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t DataRecord = 0;
constexpr std::uint8_t EndRecord = 1;
constexpr std::uint8_t SegmentRecord = 2;
constexpr std::uint8_t StartSegmentRecord = 3;
constexpr std::uint8_t LinearRecord = 4;
constexpr std::uint8_t StartLinearRecord = 5;

// A HEX file of a whole 64 KB image takes about 180 KB; anything far beyond is not a firmware file.
constexpr std::uint32_t MaxFileSize = 16u << 20;

} // namespace

HEXFILE::HEXFILE(std::int32_t size) : ImageSize(size > 0 ? size : DefaultImageSize) {
    // The image holds at least ImageWords words even for a small ImageSize, because Parse
    // pre-fills ImageWords words in the Words format.
    Image.assign(std::max<std::size_t>(static_cast<std::size_t>(ImageSize), ImageWords * 2), 0);
}

HEXFILE::~HEXFILE() = default;

std::uint16_t HEXFILE::GetWord(std::uint32_t n) const {
    const std::size_t i = static_cast<std::size_t>(n) * 2;
    // Words past the image read as 0. Bytes are little-endian: Image[4] 0x34 and Image[5] 0x12
    // give GetWord(2) 0x1234.
    if (i + 1 >= Image.size())
        return 0;
    return static_cast<std::uint16_t>(Image[i] | Image[i + 1] << 8);
}

void HEXFILE::SwapConfigBytes() {
    for (std::size_t i = 0; i + 1 < Config.size(); i += 2)
        std::swap(Config[i], Config[i + 1]);
}

bool HEXFILE::ReadFile(const std::string& fileName, std::string& text) {
    if (File.IsOpen())
        File.Close();
    if (!File.Open(fileName, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting))
        return false;
    const std::uint32_t size = File.GetSize();
    // Files over 16 MB are refused. An empty file reads as empty text, which then fails in Parse
    // at the missing ':'.
    bool ok = !File.Failed && size <= MaxFileSize;
    if (ok) {
        text.resize(size);
        ok = size == 0 || File.Read(text.data(), size);
    }
    File.Close();
    return ok;
}

bool HEXFILE::Load(const std::string& fileName) {
    std::string text;
    if (!ReadFile(fileName, text)) {
        // A failed read sets Errors to 1, leaving the same state callers see after a parse error.
        ConfigSeen = false;
        RecordSum = 0;
        Errors = 1;
        return false;
    }
    return LoadText(text);
}

bool HEXFILE::LoadLinear(const std::string& fileName) {
    std::string text;
    if (!ReadFile(fileName, text)) {
        ConfigSeen = false;
        RecordSum = 0;
        Errors = 1;
        return false;
    }
    return LoadLinearText(text);
}

bool HEXFILE::LoadText(std::string_view text) {
    return Parse(text, Format::Words);
}

bool HEXFILE::LoadLinearText(std::string_view text) {
    return Parse(text, Format::Linear);
}

bool HEXFILE::Parse(std::string_view text, Format format) {
    ConfigSeen = false;
    Errors = 0;
    RecordSum = 0;
    // Text_ views the caller's text only during Parse and is cleared at the end, so no view
    // outlives the call.
    Text_ = text;
    Pos_ = 0;
    Upper_ = 0;
    Highest_ = 0;
    Length = 0;
    if (format == Format::Words) {
        for (std::uint32_t w = 0; w < ImageWords; ++w) {
            // Each word is pre-set to the bytes FF 3F, which GetWord reads as 0x3FFF; the Linear
            // format fills every byte with 0xFF instead.
            Image[2 * w] = 0xFF;
            Image[2 * w + 1] = 0x3F;
        }
    } else {
        std::fill(Image.begin(), Image.end(), 0xFF);
    }
    Config.fill(0);

    bool ok = false;
    for (;;) {
        bool end = false;
        if (!ReadRecord(format, end))
            break;
        if (end) {
            // Length is one past the highest image byte stored; configuration bytes do not count
            // toward it.
            Length = Highest_ + 1;
            if (format == Format::Words && ConfigSeen)
                SwapConfigBytes();
            ok = true;
            break;
        }
    }
    Text_ = {};
    return ok;
}

bool HEXFILE::ReadRecord(Format format, bool& end) {
    char c = 0;
    if (!ReadChar(c) || c != ':') {
        ++Errors;
        return false;
    }
    // RecordSum restarts after ':' and includes the checksum byte, so a good record sums to 0 mod
    // 256: ":00000001FF" gives 0x01 + 0xFF = 0x100.
    RecordSum = 0;
    std::uint8_t count = 0, type = 0;
    std::uint16_t address = 0;
    if (!ReadByte(count) || !ReadWord(address) || !ReadByte(type)) {
        ++Errors;
        return false;
    }
    std::array<std::uint8_t, 255> data{};
    for (std::uint8_t i = 0; i < count; ++i) {
        if (!ReadByte(data[i])) {
            ++Errors;
            return false;
        }
    }
    std::uint8_t checksum = 0;
    if (!ReadByte(checksum)) {
        ++Errors;
        return false;
    }
    SkipLineEnd();
    // A bad checksum is counted after the line has been consumed, and the Errors test below then
    // stops the parse.
    if (RecordSum != 0)
        ++Errors;
    if (format == Format::Linear) {
        // Only the record types of a linear file; a type-4 record holds exactly the two address bytes.
        if (type == StartSegmentRecord || type >= StartLinearRecord)
            ++Errors;
        if (type == LinearRecord && count != 2)
            ++Errors;
    }
    if (Errors != 0)
        return false;

    if (format == Format::Linear) {
        switch (type) {
        case LinearRecord:
            // The upper address is big-endian: data 00 01 sets Upper_ to 0x0001 for the records
            // that follow.
            Upper_ = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
            return true;
        case SegmentRecord:
            return true;
        case EndRecord:
            end = true;
            return true;
        default:
            break;
        }
    }
    for (std::uint8_t i = 0; i < count; ++i)
        StoreByte(format, static_cast<std::uint32_t>(address) + i, data[i]);
    if (Errors != 0)
        return false;
    // In the Words format an end record ends the parse only after any data it carries is stored.
    end = type == EndRecord;
    return true;
}

// Load puts the data of every record type into the image; LoadLinear only that of data records.
void HEXFILE::StoreByte(Format format, std::uint32_t a, std::uint8_t value) {
    if (format == Format::Words) {
        if (a >= ConfigStart && a < ConfigStart + ConfigSize) {
            Config[a - ConfigStart] = value;
            ConfigSeen = true;
            return;
        }
        if (a >= AddressLimit || a >= static_cast<std::uint32_t>(ImageSize)) {
            ++Errors;
            return;
        }
    } else {
        // Under the configuration upper address, bytes go to Config below LinearConfigSize and are
        // dropped beyond it; bytes under any other non-zero upper address are dropped too.
        if (Upper_ == LinearConfigUpper) {
            if (a < LinearConfigSize) {
                Config[a] = value;
                ConfigSeen = true;
            }
            return;
        }
        if (Upper_ != 0)
            return;
        // Image bytes past ImageSize are counted as errors rather than dropped.
        if (a >= static_cast<std::uint32_t>(ImageSize)) {
            ++Errors;
            return;
        }
    }
    Image[a] = value;
    Highest_ = std::max(Highest_, a);
}

bool HEXFILE::ReadChar(char& c) {
    if (Pos_ >= Text_.size())
        return false;
    c = Text_[Pos_++];
    return true;
}

// Only digits and upper-case 'A' to 'F' are accepted. Any other character counts an error but
// still returns true, so the record is read to its end before the parse stops.
bool HEXFILE::ReadNibble(std::uint8_t& value) {
    char c = 0;
    if (!ReadChar(c))
        return false;
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint8_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint8_t>(c - 'A' + 10);
    } else {
        value = 0;
        ++Errors;
    }
    return true;
}

bool HEXFILE::ReadByte(std::uint8_t& value) {
    std::uint8_t high = 0, low = 0;
    if (!ReadNibble(high) || !ReadNibble(low))
        return false;
    value = static_cast<std::uint8_t>(high << 4 | low);
    RecordSum = static_cast<std::uint8_t>(RecordSum + value);
    return true;
}

bool HEXFILE::ReadWord(std::uint16_t& value) {
    std::uint8_t high = 0, low = 0;
    if (!ReadByte(high) || !ReadByte(low))
        return false;
    value = static_cast<std::uint16_t>(high << 8 | low);
    return true;
}

void HEXFILE::SkipLineEnd() {
    // One optional CR and one LF end a record, so a blank line or spaces before the next ':' fail
    // in ReadRecord.
    if (Pos_ < Text_.size() && Text_[Pos_] == '\r')
        ++Pos_;
    if (Pos_ < Text_.size() && Text_[Pos_] == '\n')
        ++Pos_;
}
