#pragma once
// Settings of the monitoring-system link, section [Setup] of "Norvek.ini" in the program folder. The link
// thread reads them while the settings dialog may change them: numbers are atomics, texts sit behind a
// small lock and are read as copies.
#include "remote/monitoring/nz_records.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class NZSETUP {
public:
    static constexpr std::size_t TextLimit = 49; // characters kept of Host, Login and Password

    std::string Host() const;
    std::string Login() const;
    std::string Password() const;
    void SetHost(const std::string& host);
    void SetLogin(const std::string& login);
    void SetPassword(const std::string& password);

    std::atomic<std::int32_t> Port{3000};
    std::atomic<std::int32_t> TimeOut{5000};   // milliseconds
    std::atomic<std::int32_t> TestConnect{60}; // seconds without input before a keep-alive
    std::atomic<bool> UseServerTime{false};
    std::atomic<std::int32_t> StatPeriod{300}; // seconds between statistics snapshots, at least 30
    // Sent after the client setup record; always 0.0.0.0, never stored.
    const SVarAddr ClientAddress{};

    // Reads the keys of "Norvek.ini" (the file name relative to the program folder), each with the current
    // value as its default. A missing file is created empty (for the owner only: it holds a password).
    void Load(const std::string& fileName = "Norvek.ini");
    // Writes the keys; false when the file could not be written.
    bool Save(const std::string& fileName = "Norvek.ini") const;

private:
    mutable std::mutex TextLock_;
    std::string Host_ = "localhost";
    std::string Login_ = "LIFT";
    std::string Password_ = "123";
};

// The link's settings, loaded by the main window at start.
extern NZSETUP NzSetup;
