#pragma once
// The configured video servers, kept in "VideoServers.ini" (one section [Server<n>] per server, n from 1),
// and the aliases by which map objects name them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VIDEOSERVER {
    std::int32_t VideoType = 0; // 0 "Интеллект", 1 "Трал 5"
    std::int32_t ServerType = 0;
    std::string Alias;
    std::string Location;
    std::string User;
    std::string Password;
    std::string ArchPassword;
    std::string Ip;
};

class VIDEOSERVERLIST {
public:
    // Appends a new server and returns it.
    VIDEOSERVER* Add();
    // The server, or null outside the list.
    VIDEOSERVER* Get(int index) const;
    // Removes it; an index outside the list is ignored.
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(Servers_.size()); }

    // When the file exists: clears the list and reads [Server1], [Server2], ... up to the first missing
    // section. A missing file leaves the list as it is.
    void Load(const std::string& fileName);
    // Writes every server; the file then holds exactly these servers. Written for the owner only (it holds
    // passwords). False when it could not be written.
    bool Save(const std::string& fileName) const;

private:
    std::vector<std::unique_ptr<VIDEOSERVER>> Servers_;
};

// The servers of "VideoServers.ini", loaded by the main window at start.
extern VIDEOSERVERLIST VideoServers;
inline constexpr const char* VideoServersFile = "VideoServers.ini";

// "Server" followed by the smallest number from 1 that no alias of the list holds exactly.
std::string NextVideoServerAlias(const std::vector<std::string>& aliases);
