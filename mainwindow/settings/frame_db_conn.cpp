/*
 * Presents seven line edits for the database connection, with the login and password shown masked.
 * LoadSettings converts the record through DatabaseFieldsOf and fills each edit. Fields reads the
 * edits back as strings in the same order, and StoreSettings hands them with the Changed flag to
 * StoreDatabaseFields.
 */
#include "mainwindow/settings/frame_db_conn.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

// The label is decoded as UTF-8 so the Cyrillic captions display correctly. Masked edits show
// placeholder characters instead of the text.
QLineEdit* AddEdit(QWidget* owner, QFormLayout* form, const char* label, const char* name,
                   bool masked = false) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

TFrameDbConn::TFrameDbConn(QWidget* owner)
    : QGroupBox(QString::fromUtf8("Настройка подключения к базе данных"), owner) {
    setObjectName("FrameDbConn1");
    auto* form = new QFormLayout(this);
    EditHost = AddEdit(this, form, "Адрес базы данных:", "EditHost");
    EditUserName = AddEdit(this, form, "Логин:", "EditUserName", true);
    EditUserPassword = AddEdit(this, form, "Пароль:", "EditUserPassword", true);
    EditDatabaseName = AddEdit(this, form, "Название базы:", "EditDatabaseName");
    EditPort = AddEdit(this, form, "Порт:", "EditPort");
    EditConnectionTimeout = AddEdit(this, form, "Таймаут подключения, сек:", "EditConnectionTimeout");
    EditCommandTimeout = AddEdit(this, form, "Таймаут команды, мс:", "EditCommandTimeout");
}

void TFrameDbConn::LoadSettings(const DBSETTINGS& settings) {
    const DatabaseFields f = DatabaseFieldsOf(settings);
    EditHost->setText(Q(f.Host));
    EditUserName->setText(Q(f.UserName));
    EditUserPassword->setText(Q(f.UserPassword));
    EditDatabaseName->setText(Q(f.DatabaseName));
    EditPort->setText(Q(f.Port));
    EditConnectionTimeout->setText(Q(f.ConnectionTimeout));
    EditCommandTimeout->setText(Q(f.CommandTimeout));
}

// Brace initialisation follows the member order of DatabaseFields: host, user, password, database
// name, port, connect timeout, command timeout. Reordering here would swap fields silently.
DatabaseFields TFrameDbConn::Fields() const {
    return {S(EditHost), S(EditUserName),          S(EditUserPassword),  S(EditDatabaseName),
            S(EditPort), S(EditConnectionTimeout), S(EditCommandTimeout)};
}

// Field conversion, validation and the change tracking all happen in StoreDatabaseFields; this
// only supplies the current edits.
bool TFrameDbConn::StoreSettings(DBSETTINGS& settings) {
    return StoreDatabaseFields(Fields(), settings, Changed);
}
