#pragma once
// The settings dialog's database test: one connection made with the edited settings, every value passed
// to libpq as a parameter, and the look-up of the tables the alarm database needs.
#include "mainwindow/settings/database_settings.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct pg_conn;

// The tables the test looks up, in this order.
inline constexpr std::array<const char*, 5> RequiredDatabaseTables = {"names", "alarms", "groups",
                                                                      "group_link", "params"};

class DatabaseTestConnection {
public:
    // Connects at once (SSL when the server offers it); the connection time-out bounds the wait.
    explicit DatabaseTestConnection(const DBSETTINGS& settings);
    ~DatabaseTestConnection();
    DatabaseTestConnection(const DatabaseTestConnection&) = delete;
    DatabaseTestConnection& operator=(const DatabaseTestConnection&) = delete;

    bool Connected() const;
    // Whether the database has a user table of exactly this name; false without a connection or when the
    // look-up fails.
    bool TableExists(std::string_view name);

private:
    pg_conn* Conn_ = nullptr;
};
