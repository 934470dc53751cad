#pragma once
// The in-place text editor over a map label: one edit box; Enter accepts, Escape cancels.
#include <QDialog>

class QLineEdit;

class TFormEditText : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditText(QWidget* owner);

    QLineEdit* Edit = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
