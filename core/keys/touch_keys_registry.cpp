#include "core/keys/touch_keys_registry.h"

#include "platform/codec.h"
#include "platform/program_path.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TMCODES TmCodes;

namespace {

const char* const RegistryName = "TouchMem.bin";
const char* const TempName = "TMem###.bin";
const char* const ImportName = "Codes.bin";

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : Fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return Fd_; }
    bool Ok() const { return Fd_ >= 0; }
    bool Close() {
        if (Fd_ < 0)
            return true;
        const int rc = ::close(Fd_);
        Fd_ = -1;
        return rc == 0;
    }

private:
    int Fd_;
};

int OpenForReading(const std::string& path) {
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Exactly size bytes at the current position (or at offset when it is not negative).
bool ReadExactly(int fd, char* buffer, std::size_t size, off_t offset = -1) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = offset < 0
                              ? ::read(fd, buffer + done, size - done)
                              : ::pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteExactly(int fd, const std::string& bytes, off_t offset = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                     : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads whole records one at a time; a short tail ends the file.
template <class Record> bool NextRecord(int fd, Record& record) {
    char buffer[Record::RecordSize];
    if (!ReadExactly(fd, buffer, sizeof buffer))
        return false;
    record = Record::FromBytes(std::string_view(buffer, sizeof buffer));
    return true;
}

// A name as the file keeps it: Windows-1251, cut to the field.
std::string StoredName(const std::string& name) {
    std::string bytes = Utf8ToCp1251(name);
    if (bytes.size() > TMCODE::NameSize - 1)
        bytes.resize(TMCODE::NameSize - 1);
    return bytes;
}

} // namespace

bool TMCODES::FindLocked(TMCODE& record, bool byGroup) {
    Fd file(OpenForReading(MakeProgramPath(RegistryName)));
    if (!file.Ok())
        return false;
    TMCODE stored;
    while (NextRecord(file.Get(), stored)) {
        if (stored.CrcOk() && stored.Code == record.Code && (!byGroup || stored.Group == record.Group)) {
            record = stored;
            return true;
        }
    }
    return false;
}

bool TMCODES::Find(TMCODE& record, bool byGroup) {
    std::lock_guard lock(Lock_);
    return FindLocked(record, byGroup);
}

int TMCODES::IndexOf(TMCODE& record) {
    std::lock_guard lock(Lock_);
    Fd file(OpenForReading(MakeProgramPath(RegistryName)));
    if (!file.Ok())
        return -1;
    TMCODE stored;
    for (int index = 0; NextRecord(file.Get(), stored); ++index) {
        if (stored.Code == record.Code) {
            record = stored;
            return index;
        }
    }
    return -1;
}

bool TMCODES::ReadAt(TMCODE& record, int index) {
    std::lock_guard lock(Lock_);
    if (index < 0)
        return false;
    Fd file(OpenForReading(MakeProgramPath(RegistryName)));
    if (!file.Ok())
        return false;
    char buffer[TMCODE::RecordSize];
    const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(TMCODE::RecordSize);
    if (!ReadExactly(file.Get(), buffer, sizeof buffer, offset))
        return false;
    record = TMCODE::FromBytes(std::string_view(buffer, sizeof buffer));
    return true;
}

bool TMCODES::Rewrite(const std::function<bool(int, TMCODE&)>& keep) {
    const std::string registry = MakeProgramPath(RegistryName);
    const std::string temp = MakeProgramPath(TempName);
    Fd source(OpenForReading(registry));
    if (!source.Ok())
        return false;
    struct stat st {};
    const mode_t mode = ::fstat(source.Get(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::unlink(temp.c_str());
    Fd target(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!target.Ok())
        return false;
    bool ok = true;
    TMCODE record;
    for (int index = 0; ok && NextRecord(source.Get(), record); ++index)
        if (keep(index, record))
            ok = WriteExactly(target.Get(), record.ToBytes());
    ok = ok && ::fsync(target.Get()) == 0;
    ok = target.Close() && ok;
    source.Close();
    // The registry is replaced only by a complete copy; a failed copy leaves it as it was.
    if (ok && std::rename(temp.c_str(), registry.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

bool TMCODES::Replace(const TMCODE& record, int index) {
    std::lock_guard lock(Lock_);
    return Rewrite([&](int i, TMCODE& stored) {
        if (i == index)
            stored = record;
        return true;
    });
}

bool TMCODES::Delete(const TMCODE& record) {
    std::lock_guard lock(Lock_);
    return Rewrite(
        [&](int, TMCODE& stored) { return stored.Code != record.Code || stored.Group != record.Group; });
}

bool TMCODES::DeleteAt(int index) {
    std::lock_guard lock(Lock_);
    return Rewrite([&](int i, TMCODE&) { return i != index; });
}

bool TMCODES::AddLocked(const TMCODE& record) {
    TMCODE known = record;
    if (FindLocked(known, true)) {
        if (StoredName(known.Name) == StoredName(record.Name))
            return true;
        if (!Rewrite([&](int, TMCODE& stored) {
                return stored.Code != record.Code || stored.Group != record.Group;
            }))
            return false;
    }
    Fd file(::open(MakeProgramPath(RegistryName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!file.Ok())
        return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return false;
    // Written at the end of the last whole record: a broken tail is not part of the registry.
    const off_t size = st.st_size;
    const off_t end = size - size % static_cast<off_t>(TMCODE::RecordSize);
    if (!WriteExactly(file.Get(), record.ToBytes(), end))
        return false;
    return file.Close();
}

bool TMCODES::Add(const TMCODE& record) {
    std::lock_guard lock(Lock_);
    return AddLocked(record);
}

void TMCODES::ImportCodes() {
    std::lock_guard lock(Lock_);
    Fd file(OpenForReading(MakeProgramPath(ImportName)));
    if (!file.Ok())
        return;
    TMCODE holder;
    TMIMPORT imported;
    while (NextRecord(file.Get(), imported)) {
        if (!imported.CrcOk())
            continue;
        holder.Name = imported.Name;
        holder.Code = imported.Code;
        holder.Group = imported.Group;
        AddLocked(holder);
    }
}
