#include "mainwindow/state/ub_sample.h"

#include "core/files/file.h"
#include "platform/byte_record.h"
#include "platform/program_path.h"

std::string UB_SAMPLE::ToBytes() const {
    ByteWriter out(UB_SAMPLE_SIZE);
    out.F64(0, Time);
    out.U8(8, Value);
    out.U8(9, Mode);
    out.U8(10, Raw);
    return out.Data();
}

std::string UbRecordingFileName(const std::string& pointFileName, const std::string& extension) {
    const std::string file = pointFileName + extension;
    if (!IsSafeFileName(file) || file.find('\\') != std::string::npos)
        return {};
    return "Debug\\" + file;
}

bool AppendUbSample(const std::string& fileName, const UB_SAMPLE& sample) {
    if (fileName.empty())
        return false;
    TFile file;
    if (!file.Open(MakeProgramPath(fileName), FileAccess::Write, FileShare::Read, FileCreation::OpenAlways))
        return false;
    const std::string bytes = sample.ToBytes();
    // A sample cut short by a full disk or a crash is written over, so that every sample starts at a
    // multiple of its size.
    const std::uint32_t size = file.GetSize();
    return !file.Failed && file.SeekTo(size - size % UB_SAMPLE_SIZE) &&
           file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
