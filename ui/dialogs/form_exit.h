#pragma once
// The unsaved-maps warning: "Сохранить" (Yes), "Отмена" (Cancel) and "Не сохранять" (OK).
#include <QDialog>

class QPushButton;

class TFormExit : public QDialog {
    Q_OBJECT
public:
    // Results besides QDialog::Accepted (OK, "Не сохранять") and Rejected (Cancel).
    static constexpr int ResultYes = 6;

    explicit TFormExit(QWidget* owner);

    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* DontSave = nullptr;
};
