/*
 * Wraps a driver's conversion stream in open, prepare, convert, unprepare and close steps, each
 * storing its code in LastResult through Done. ConvertFile uses them to turn a raw sound file into
 * another format. It reads the source in chunks that are whole destination blocks, marks the first
 * START and the last END, and writes through ReplaceFileStreamed, which replaces the destination
 * only when the callback returns true. ElapsedMs holds the duration and OutBytes the destination
 * bytes written.
 */
#include "audio/acm_stream.h"

#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/fd_io.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

ACMSTREAM AcmStream;

AcmDriver& ACMSTREAM::Driver() const {
    // A null driver means the libsndfile converter.
    return Driver_ ? *Driver_ : SndfileAcmDriver();
}

bool ACMSTREAM::Done(std::uint32_t result) {
    LastResult = result;
    return result == ACM_OK;
}

bool ACMSTREAM::Open() {
    // Any earlier stream is dropped first, so a failed Open leaves none.
    Stream_.reset();
    if (!SrcFormat || !DstFormat)
        return Done(ACMERR_INVALPARAM);
    return Done(Driver().Open(*SrcFormat, *DstFormat, Stream_));
}

bool ACMSTREAM::Close() {
    if (!Stream_)
        return Done(ACMERR_INVALPARAM);
    Stream_.reset();
    return Done(ACM_OK);
}

std::uint32_t ACMSTREAM::Size(std::uint32_t sourceBytes) {
    std::uint32_t bytes = 0;
    if (!Stream_) {
        LastResult = ACMERR_INVALPARAM;
        return 0;
    }
    LastResult = Stream_->Size(sourceBytes, bytes);
    return LastResult == ACM_OK ? bytes : 0;
}

bool ACMSTREAM::PrepareHeader(std::uint8_t* source, std::uint32_t sourceLength, std::uint8_t* destination,
                              std::uint32_t destinationLength) {
    if (!Stream_ || !source || !destination)
        return Done(ACMERR_INVALPARAM);
    // The used lengths start at zero; Prepared gates Convert and UnprepareHeader.
    Header = {source, sourceLength, destination, destinationLength, 0, 0, true};
    return Done(ACM_OK);
}

bool ACMSTREAM::UnprepareHeader() {
    if (!Header.Prepared)
        return Done(ACMERR_UNPREPARED);
    Header.Prepared = false;
    return Done(ACM_OK);
}

bool ACMSTREAM::Convert(std::uint32_t flags) {
    if (!Stream_ || !Header.Prepared)
        return Done(ACMERR_UNPREPARED);
    Header.SourceLengthUsed = 0;
    Header.DestinationLengthUsed = 0;
    std::uint32_t used = 0;
    const std::uint32_t result =
        Stream_->Convert(Header.Source, Header.SourceLength, Header.Destination, Header.DestinationLength,
                         flags | ACM_STREAMCONVERTF_BLOCKALIGN, used);
    if (result == ACM_OK) {
        // On success the whole source counts as used.
        Header.SourceLengthUsed = Header.SourceLength;
        Header.DestinationLengthUsed = used;
    }
    return Done(result);
}

void WriteCompressionReport(std::uint32_t sourceBytesLeft, std::uint32_t outBytes) {
    const std::string text =
        FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()) +
        "\r\nПроизошла ошибка при выполнении аудиосжатия...\r\n Length=" + std::to_string(sourceBytesLeft) +
        ",  DstLen=" + std::to_string(outBytes) + "\r\n";
    // The text becomes CP1251 and is the whole file, replacing an older report.
    ReplaceFile(MakeProgramPath("Compression.err"), Utf8ToCp1251(text));
}

bool ACMSTREAM::ConvertFile(const std::string& source, const std::string& destination) {
    const std::uint32_t start = GetTickCount();
    ElapsedMs = start;
    OutBytes = 0;
    if (!Open())
        return false;
    // Gives up before anything was written, keeping the result of the call that failed.
    const auto giveUp = [this](std::uint32_t result) {
        UnprepareHeader();
        Close();
        LastResult = result;
        return false;
    };
    const std::uint32_t align = std::max<std::uint32_t>(DstFormat->BlockAlign, 1);
    // Chunk is the largest multiple of the destination BlockAlign within 32768: 1024 gives 32768
    // and 1000 gives 32000. A BlockAlign above 32768 gives 0 and the conversion gives up.
    const std::uint32_t chunk = 32768 / align * align;
    // Size answers 0 on failure, which also ends here.
    const std::uint32_t destinationSize = chunk ? Size(chunk) : 0;
    if (destinationSize == 0)
        return giveUp(LastResult != ACM_OK ? LastResult : ACMERR_NOTPOSSIBLE);
    std::vector<std::uint8_t> sourceBuffer(chunk);
    std::vector<std::uint8_t> destinationBuffer(destinationSize);
    if (!PrepareHeader(sourceBuffer.data(), chunk, destinationBuffer.data(), destinationSize))
        return giveUp(LastResult);
    const int in = OpenFile(source, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0) {
        if (in >= 0)
            ::close(in);
        return giveUp(ACMERR_INVALPARAM);
    }

    // Source bytes not yet read; after a failure it tells the report how much was left.
    std::uint64_t remaining = static_cast<std::uint64_t>(info.st_size);
    bool started = false; // the destination was created and the loop ran
    bool failed = false;
    const bool replaced = ReplaceFileStreamed(destination, [&](int out) {
        started = true;
        bool first = true;
        while (remaining > 0) {
            const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk, remaining));
            remaining -= n;
            std::uint32_t flags = 0;
            if (first)
                flags |= ACM_STREAMCONVERTF_START;
            // The last, possibly shorter chunk carries END so the stream flushes. An empty source
            // runs no chunk and gives an empty destination.
            if (remaining == 0)
                flags |= ACM_STREAMCONVERTF_END;
            first = false;
            // Only the length shrinks for the last chunk; the prepared buffer stays.
            Header.SourceLength = n;
            if (ReadAll(in, sourceBuffer.data(), n) != static_cast<ssize_t>(n) || !Convert(flags) ||
                !WriteAll(out, destinationBuffer.data(), Header.DestinationLengthUsed)) {
                failed = true;
                return false;
            }
            OutBytes += Header.DestinationLengthUsed;
        }
        return true;
    });
    ::close(in);
    // Saved because UnprepareHeader and Close overwrite LastResult.
    const std::uint32_t result = LastResult;
    if (started && !replaced) {
        // Midway (or at the final write): the report, and the destination stays as it was.
        if (!failed)
            remaining = 0;
        WriteCompressionReport(static_cast<std::uint32_t>(remaining), OutBytes);
    }
    UnprepareHeader();
    Close();
    if (!replaced)
        LastResult = result != ACM_OK ? result : ACMERR_ERROR;
    ElapsedMs = TicksSince(start);
    return replaced;
}
