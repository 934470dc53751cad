/*
 * Maps serial port numbers to device file paths: a process-wide table guarded by one mutex holds
 * paths set per port, and ports without an entry fall back to a path built from the number.
 */
#include "devices/transport/serial_port_path.h"

#include <map>
#include <mutex>

namespace {

std::mutex PathsLock;

std::map<int, std::string>& Paths() {
    static std::map<int, std::string> paths;
    return paths;
}

} // namespace

std::string SerialDevicePath(int comNumber) {
    {
        std::lock_guard<std::mutex> lock(PathsLock);
        const auto it = Paths().find(comNumber);
        if (it != Paths().end())
            return it->second;
    }
    // Built after the lock is released; COM 3 gives "/dev/ttyS2".
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

void SetSerialDevicePath(int comNumber, const std::string& path) {
    std::lock_guard<std::mutex> lock(PathsLock);
    if (path.empty())
        Paths().erase(comNumber);
    else
        Paths()[comNumber] = path;
}

void ClearSerialDevicePaths() {
    std::lock_guard<std::mutex> lock(PathsLock);
    Paths().clear();
}
