/*
 * Holds the link settings in the global NzSetup and moves them to and from the [Setup] section of
 * an ini file in the program folder. Texts sit behind TextLock_ and are cut to TextLimit on every
 * set, while getters return copies, so each access holds the lock only for the copy. Load and Save
 * go through these same getters and setters.
 */
#include "remote/monitoring/nz_setup.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"
#include "platform/program_path.h"

NZSETUP NzSetup;

namespace {

constexpr const char* Section = "Setup";

} // namespace

std::string NZSETUP::Host() const {
    std::lock_guard lock(TextLock_);
    return Host_;
}

std::string NZSETUP::Login() const {
    std::lock_guard lock(TextLock_);
    return Login_;
}

std::string NZSETUP::Password() const {
    std::lock_guard lock(TextLock_);
    return Password_;
}

void NZSETUP::SetHost(const std::string& host) {
    std::lock_guard lock(TextLock_);
    Host_ = Utf8Truncate(host, TextLimit);
}

void NZSETUP::SetLogin(const std::string& login) {
    std::lock_guard lock(TextLock_);
    Login_ = Utf8Truncate(login, TextLimit);
}

void NZSETUP::SetPassword(const std::string& password) {
    std::lock_guard lock(TextLock_);
    Password_ = Utf8Truncate(password, TextLimit);
}

void NZSETUP::Load(const std::string& fileName) {
    // A missing file is created empty, for the owner only.
    TFastIniFile ini(MakeProgramPath(fileName), false, true);
    // Each key defaults to the current value, so a missing key keeps what was set before Load.
    // Host() releases the lock before SetHost takes it, so the mutex, which is not recursive, is
    // never taken twice.
    SetHost(ini.ReadString(Section, "Host", Host()));
    Port = ini.ReadInteger(Section, "Port", Port);
    SetLogin(ini.ReadString(Section, "Login", Login()));
    SetPassword(ini.ReadString(Section, "Password", Password()));
    TimeOut = ini.ReadInteger(Section, "TimeOut", TimeOut);
    TestConnect = ini.ReadInteger(Section, "TestConnect", TestConnect);
    UseServerTime = ini.ReadBool(Section, "UseServerTime", UseServerTime);
    // A StatPeriod below 30 is kept here as read; StatTick in the link thread raises it to 30.
    StatPeriod = ini.ReadInteger(Section, "StatPeriod", StatPeriod);
}

bool NZSETUP::Save(const std::string& fileName) const {
    TFastIniFile ini(MakeProgramPath(fileName), false, true);
    ini.WriteString(Section, "Host", Host());
    ini.WriteInteger(Section, "Port", Port);
    ini.WriteString(Section, "Login", Login());
    ini.WriteString(Section, "Password", Password());
    ini.WriteInteger(Section, "TimeOut", TimeOut);
    ini.WriteInteger(Section, "TestConnect", TestConnect);
    ini.WriteBool(Section, "UseServerTime", UseServerTime);
    ini.WriteInteger(Section, "StatPeriod", StatPeriod);
    // The result of ini.Save is the only failure this reports.
    return ini.Save();
}
