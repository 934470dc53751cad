// The database page's test against the test PostgreSQL server: a fresh database per test, with and without
// the tables the alarm database needs.
#include "mainwindow/settings/database_check.h"
#include "mainwindow/settings/frame_db_conn.h"
#include "setup_dialog_fixture.h"
#include "tests/support/test_database.h"

#include <QLabel>
#include <QLineEdit>

#include <unistd.h>

namespace {

// Host, port and user of the test server, from its connection string.
DatabaseSettings TestServerSettings(const std::string& info) {
    // The password is left empty and the connection timeout is set to 5; only host, port and user
    // come from the parsed connection string.
    DatabaseSettings s;
    s.UserPassword = "";
    s.ConnectionTimeout = 5;
    PQconninfoOption* options = PQconninfoParse(info.c_str(), nullptr);
    // PQconninfoParse returns null on a string it cannot parse, and its array ends at an entry
    // with a null keyword; the loop stops on either, and entries without a value are skipped.
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val)
            continue;
        const std::string key = o->keyword;
        if (key == "host")
            s.Host = o->val;
        else if (key == "port")
            s.Port = static_cast<std::uint16_t>(std::stoi(o->val));
        else if (key == "user")
            s.UserName = o->val;
    }
    // The array from PQconninfoParse is freed with PQconninfoFree.
    PQconninfoFree(options);
    return s;
}

// Only PGRES_COMMAND_OK counts as success, which fits the CREATE and DROP statements used here;
// the result is released when res goes out of scope.
bool Exec(PGconn* conn, const std::string& sql) {
    PgResultPtr res(PQexec(conn, sql.c_str()));
    return PQresultStatus(res.get()) == PGRES_COMMAND_OK;
}

} // namespace

// Each test makes a database of its own on the test server, and TearDown drops it.
class DatabasePageTest : public SetupDialogTest {
protected:
    // Makes a database of its own with the tables named, and points [Database] at it.
    void MakeDatabase(PGconn* admin, const std::string& info, const std::vector<std::string>& tables) {
        static int counter = 0;
        // The process id and a counter keep names apart between parallel test processes and
        // between tests in one process.
        Name = "kavlo_setup_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        ASSERT_TRUE(Exec(admin, "CREATE DATABASE " + Name)) << PQerrorMessage(admin);
        // Admin is set only after CREATE succeeded; if the assert fails, Admin stays null and
        // TearDown drops nothing.
        Admin = admin;
        Settings = TestServerSettings(info);
        Settings.DatabaseName = Name;
        // The probe checks that DatabaseSettings reach the new database before any table is made.
        DatabaseTestConnection probe(Settings);
        ASSERT_TRUE(probe.Connected());
        // Appending dbname points the admin connection string at the new database for making the
        // tables.
        const std::string own = info + " dbname=" + Name;
        PgConnPtr conn(PQconnectdb(own.c_str()));
        ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK);
        for (const std::string& table : tables)
            ASSERT_TRUE(Exec(conn.get(), "CREATE TABLE " + table + " (id integer)"))
                << PQerrorMessage(conn.get());
        // Writing the settings lets the dialog opened later by the test read this database.
        SaveDatabaseSettings(*MainSettingsFile, Settings);
    }
    void TearDown() override {
        if (Admin && !Name.empty())
            Exec(Admin, "DROP DATABASE IF EXISTS " + Name);
        SetupDialogTest::TearDown();
    }

    PGconn* Admin = nullptr;
    std::string Name;
    DatabaseSettings Settings;
};

TEST_F(DatabasePageTest, AllTablesPresentReportsSuccess) {
    CONNECT_TEST_DATABASE(admin);
    MakeDatabase(admin.get(), adminInfo, {"names", "alarms", "groups", "group_link", "params"});
    auto dialog = Open();
    dialog->TestDatabase();
    EXPECT_EQ(dialog->LabelDbTest->text().toStdString(), "Подключение ОК...\nБаза данных ОК...");
    EXPECT_EQ(Boxes, std::vector<std::string>{"Внимание|Успешное подключение к базе данных !"});
}

TEST_F(DatabasePageTest, MissingTableIsAFailure) {
    CONNECT_TEST_DATABASE(admin);
    // The list lacks "groups", and the label below names exactly that table.
    MakeDatabase(admin.get(), adminInfo, {"names", "alarms", "group_link", "params"});
    auto dialog = Open();
    dialog->TestDatabase();
    const std::string label = "Подключение ОК...\nОшибка! Нет таблицы groups";
    EXPECT_EQ(dialog->LabelDbTest->text().toStdString(), label);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Внимание|" + label + "|!"});
    // CheckDbTable answers false after the test, which shows the test's connection was closed.
    EXPECT_FALSE(dialog->CheckDbTable("names")); // no test connection is left behind
}

TEST_F(DatabasePageTest, UnreachableDatabaseKeepsTheFileSettings) {
    CONNECT_TEST_DATABASE(admin);
    MakeDatabase(admin.get(), adminInfo, {});
    auto dialog = Open();
    // A name that would change the connection if it were pasted into a connection string.
    dialog->FrameDbConn1->EditDatabaseName->setText("nosuch dbname=postgres");
    dialog->TestDatabase();
    EXPECT_EQ(dialog->LabelDbTest->text().toStdString(), "Ошибка подключения...");
    EXPECT_TRUE(Boxes.empty());
    // A failed test leaves the settings file as it was.
    EXPECT_EQ(ReadDatabaseSettings(*MainSettingsFile).DatabaseName, Name);
    // OK stores what the frame shows, for good.
    dialog->ButtonOKClick();
    EXPECT_TRUE(dialog->Result().DatabaseChanged);
    EXPECT_EQ(ReadDatabaseSettings(*MainSettingsFile).DatabaseName, "nosuch dbname=postgres");
}

TEST_F(DatabasePageTest, TableNamesArePassedAsParameters) {
    CONNECT_TEST_DATABASE(admin);
    MakeDatabase(admin.get(), adminInfo, {"names"});
    DatabaseTestConnection connection(Settings);
    ASSERT_TRUE(connection.Connected());
    EXPECT_TRUE(connection.TableExists("names"));
    // The match is exact and case sensitive, so the quoted text finds nothing, and a system table
    // such as pg_class does not count.
    EXPECT_FALSE(connection.TableExists("Names"));
    EXPECT_FALSE(connection.TableExists("x' OR tablename <> '"));
    EXPECT_FALSE(connection.TableExists("pg_class")); // system tables do not count
}
