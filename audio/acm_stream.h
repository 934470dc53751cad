#pragma once
// Conversion of sound data from one format to another, file to file, in blocks of at most 32 KB, timed.
#include "audio/acm_driver.h"
#include "audio/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The stream header: source buffer and length, destination buffer and length, lengths used.
struct AcmStreamHeader {
    std::uint8_t* Source = nullptr;
    std::uint32_t SourceLength = 0;
    std::uint8_t* Destination = nullptr;
    std::uint32_t DestinationLength = 0;
    std::uint32_t SourceLengthUsed = 0;
    std::uint32_t DestinationLengthUsed = 0;
    bool Prepared = false;
};

class ACMSTREAM {
public:
    // driver: null for the program's converter.
    explicit ACMSTREAM(AcmDriver* driver = nullptr) : Driver_(driver) {}
    ACMSTREAM(const ACMSTREAM&) = delete;
    ACMSTREAM& operator=(const ACMSTREAM&) = delete;

    bool Open();
    bool Close();
    // Destination bytes for that many source bytes; 0 on failure.
    std::uint32_t Size(std::uint32_t sourceBytes);
    bool PrepareHeader(std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* destination,
                       std::uint32_t destinationLength);
    bool UnprepareHeader();
    // Converts Header; the block-alignment flag is added to the start and end flags given.
    bool Convert(std::uint32_t flags);

    // Converts the whole source file (raw sound data, no header) into the destination file. The
    // destination is written to a temporary file beside it and takes its place only when every block
    // converted: a conversion that fails midway writes "Compression.err", leaves the destination as it
    // was and answers false.
    bool ConvertFile(const std::string& source, const std::string& destination);

    const WaveFormatEx* SrcFormat = nullptr;
    const WaveFormatEx* DstFormat = nullptr;
    std::uint32_t ElapsedMs = 0;
    std::uint32_t OutBytes = 0;
    AcmStreamHeader Header;
    std::uint32_t LastResult = 0;

private:
    bool Done(std::uint32_t result);
    AcmDriver& Driver() const;

    AcmDriver* Driver_;
    std::unique_ptr<AcmConversion> Stream_;
};

// The program's converter state: one conversion at a time.
extern ACMSTREAM AcmStream;

// Writes the conversion report "Compression.err" in the program folder (an older one is replaced).
void WriteCompressionReport(std::uint32_t sourceBytesLeft, std::uint32_t outBytes);
