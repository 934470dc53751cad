#pragma once
// The port picker: a list the caller fills and "Выбрать"; the chosen line's index, -1 for none.
#include <QDialog>

class QListWidget;

class TFormSelPort : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelPort(QWidget* owner);

    QListWidget* List = nullptr;
    int SelectedIndex = -1;

protected:
    void done(int result) override;

private:
    void Choose();
};

// The gateway's port lines "COM" n ":     " and its UDP port, or ":     -" when none; udpPorts[n-1] is
// the port of COM n, 0 for none.
QStringList GatewayPortLines(const std::vector<int>& udpPorts);
