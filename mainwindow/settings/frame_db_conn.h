#pragma once
// The fields of the alarm database connection on the settings dialog's database page.
#include "mainwindow/settings/database_settings.h"

#include <QGroupBox>

class QLineEdit;

class TFrameDbConn : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrameDbConn(QWidget* owner);

    // Every edit takes its field (numbers in decimal).
    void LoadSettings(const DBSETTINGS& settings);
    // Stores the edits into the record (StoreDatabaseFields); answers Changed, which once set stays set.
    bool StoreSettings(DBSETTINGS& settings);
    DatabaseFields Fields() const;

    bool Changed = false;

    QLineEdit* EditHost;
    QLineEdit* EditUserName;
    QLineEdit* EditUserPassword;
    QLineEdit* EditDatabaseName;
    QLineEdit* EditPort;
    QLineEdit* EditConnectionTimeout;
    QLineEdit* EditCommandTimeout;
};
