/*
 * Keeps the configured video servers as owned heap objects and moves them to and from an INI file
 * in the program folder. Each server gets one [Server<n>] section, numbered by list position from
 * 1. NextVideoServerAlias proposes an unused alias of the same Server<n> form.
 */
#include "mainwindow/settings/video_server_list.h"

#include "core/ini/fast_ini_file.h"
#include "platform/program_path.h"

#include <algorithm>
#include <filesystem>

VIDEOSERVERLIST VideoServers;

namespace {

std::string SectionOf(int n) {
    return "Server" + std::to_string(n);
}

} // namespace

VIDEOSERVER* VIDEOSERVERLIST::Add() {
    // Entries are held by unique_ptr, so the returned pointer stays valid while the vector grows,
    // until Delete or Clear frees that entry.
    Servers_.push_back(std::make_unique<VIDEOSERVER>());
    return Servers_.back().get();
}

VIDEOSERVER* VIDEOSERVERLIST::Get(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return Servers_[index].get();
}

void VIDEOSERVERLIST::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    Servers_.erase(Servers_.begin() + index);
}

void VIDEOSERVERLIST::Clear() {
    Servers_.clear();
}

void VIDEOSERVERLIST::Load(const std::string& fileName) {
    const std::string path = MakeProgramPath(fileName);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    TFastIniFile file(path);
    Clear();
    // Sections are read only while they are consecutive: with [Server1], [Server2] and [Server4],
    // only two servers load. A missing key keeps the new entry's default.
    for (int n = 1; file.SectionExists(SectionOf(n)); ++n) {
        const std::string s = SectionOf(n);
        VIDEOSERVER* v = Add();
        v->Location = file.ReadString(s, "Location", v->Location);
        v->VideoType = file.ReadInteger(s, "VideoType", v->VideoType);
        v->Ip = file.ReadString(s, "Ip", v->Ip);
        v->ServerType = file.ReadInteger(s, "ServerType", v->ServerType);
        v->Alias = file.ReadString(s, "Alias", v->Alias);
        v->User = file.ReadString(s, "User", v->User);
        v->Password = file.ReadString(s, "Password", v->Password);
        v->ArchPassword = file.ReadString(s, "ArchPassword", v->ArchPassword);
    }
}

bool VIDEOSERVERLIST::Save(const std::string& fileName) const {
    TFastIniFile file(MakeProgramPath(fileName), true, true);
    // Section numbers follow list position, not Alias. After the first of three servers is
    // deleted, the other two are written as [Server1] and [Server2].
    for (int n = 1; n <= Count(); ++n) {
        const VIDEOSERVER& v = *Servers_[n - 1];
        const std::string s = SectionOf(n);
        file.WriteString(s, "Location", v.Location);
        file.WriteInteger(s, "VideoType", v.VideoType);
        file.WriteString(s, "Ip", v.Ip);
        file.WriteInteger(s, "ServerType", v.ServerType);
        file.WriteString(s, "Alias", v.Alias);
        file.WriteString(s, "User", v.User);
        file.WriteString(s, "Password", v.Password);
        file.WriteString(s, "ArchPassword", v.ArchPassword);
    }
    return file.Save();
}

std::string NextVideoServerAlias(const std::vector<std::string>& aliases) {
    // The loop ends because the list is finite. Matching is exact: {"Server1", "Server3"} gives
    // "Server2", and "server1" does not count as taken.
    for (int n = 1;; ++n) {
        const std::string alias = "Server" + std::to_string(n);
        if (std::find(aliases.begin(), aliases.end(), alias) == aliases.end())
            return alias;
    }
}
