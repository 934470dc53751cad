/*
 * Keeps one open ".lsg" file per recorded object in the global list and appends a 16-byte record
 * each time the object's three signal bytes change. Record is the entry point: the first call for
 * a name creates a SIGFILE, which makes the folder and file, and each later call passes the object
 * to that SIGFILE's Write. Stop removes the entry, and destroying the SIGFILE closes its file.
 */
#include "core/map/state_recorder.h"

#include "platform/byte_record.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>

SIGFILELIST SigFileList;

namespace {

constexpr std::string_view DebugFolder = "Debug\\";

std::string ObjectFolder(const TGraphPoint& object) {
    return std::string(DebugFolder) + PointFileName(object);
}

// The order here is the order of record offsets 8, 9 and 10, because Write passes bytes[0..2] to
// SigRecordBytes in this order.
std::array<std::uint8_t, 3> SignalBytes(const TGraphPoint& object) {
    return {object.KindArea.Cmd11Value, object.KindArea.ReadLowByte, object.KindArea.InputBitsHigh};
}

} // namespace

std::string SigRecordBytes(TDateTime time, std::uint8_t cmd11Value, std::uint8_t readLowByte,
                           std::uint8_t inputBitsHigh) {
    ByteWriter out(SigRecordSize);
    // Offsets 0..10 follow the record layout; bytes 11..15 are not written here.
    out.F64(0, time);
    out.U8(8, cmd11Value);
    out.U8(9, readLowByte);
    out.U8(10, inputBitsHigh);
    return out.Data();
}

std::string SigFileName(const TGraphPoint& object, TDateTime start) {
    std::string name = ObjectFolder(object) + "\\" + FormatDateTime("dd.mm.yyyy hh:nn:ss", start);
    // The replacement runs over the whole path, folder part included, before ".lsg" is added. So
    // "dd.mm.yyyy hh:nn:ss" becomes "dd_mm_yyyy hh_nn_ss", and its blank stays.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '.' || c == ':'; }, '_');
    return name + ".lsg";
}

// The stored name is cut to 63 bytes of UTF-8. Time_ starts at creation, so Time() means the start
// until the first record is written.
SIGFILE::SIGFILE(const TGraphPoint& object)
    : Name_(Utf8Truncate(object.GetName(), NameSize - 1)), Time_(Now()) {
    const std::string name = SigFileName(object, Time_);
    // The name's full stops are gone, so the path cannot climb out of the folder; checked all the same.
    if (!IsSafeRelativePath(name) || !ForceDirectories(MakeProgramPath(ObjectFolder(object))))
        return;
    File_.Open(MakeProgramPath(name), FileAccess::Write, FileShare::Read, FileCreation::CreateAlways);
}

void SIGFILE::Write(const TGraphPoint& object) {
    const std::array<std::uint8_t, 3> bytes = SignalBytes(object);
    // Last_ starts as {0, 0, 0}, so an object whose bytes are all 0 writes nothing until one of
    // them changes.
    if (bytes == Last_)
        return;
    Last_ = bytes;
    // The time is updated even when the file is not open.
    Time_ = Now();
    if (File_.IsOpen()) {
        const std::string record = SigRecordBytes(Time_, bytes[0], bytes[1], bytes[2]);
        // A record cut short by a full disk is written over, so that every record starts at a multiple of
        // its size.
        const std::uint32_t size = File_.GetSize();
        // If the size is 40, the seek goes to 32, and the 8 bytes of a broken record there are
        // written over. If the seek fails, the record is lost.
        if (File_.SeekTo(size - size % SigRecordSize))
            File_.Write(record.data(), static_cast<std::uint32_t>(record.size()));
    }
}

SIGFILE* SIGFILELIST::Find(std::string_view name) const {
    for (const auto& file : List_)
        if (file->Name() == name)
            return file.get();
    return nullptr;
}

void SIGFILELIST::Record(const TGraphPoint& object) {
    const std::string name = object.GetName();
    if (name.empty())
        return;
    if (SIGFILE* file = Find(name))
        file->Write(object);
    else
        List_.push_back(std::make_unique<SIGFILE>(object));
}

void SIGFILELIST::Stop(const TGraphPoint& object) {
    const std::string name = object.GetName();
    const auto it = std::find_if(List_.begin(), List_.end(), [&name](const std::unique_ptr<SIGFILE>& file) {
        return file->Name() == name;
    });
    // Erasing the unique_ptr destroys the SIGFILE, and its TFile goes with it.
    if (it != List_.end())
        List_.erase(it);
}
