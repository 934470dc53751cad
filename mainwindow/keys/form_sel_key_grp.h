#pragma once
// Picks one of the eight access groups; the caller sets SelectedGroup and the caption.
#include <QDialog>

#include <cstdint>

class QListWidget;

class TFormSelKeyGrp : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelKeyGrp(QWidget* owner);

    std::int32_t SelectedGroup = 0;
    QListWidget* ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose();
};
