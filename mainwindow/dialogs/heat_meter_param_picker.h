#pragma once
// TFormTSParam: the heat-meter parameter picker, a list of the parameter names of one meter type.
#include <QDialog>

class QListWidget;

class TFormTSParam : public QDialog {
    Q_OBJECT

public:
    explicit TFormTSParam(QWidget* owner = nullptr);
    QListWidget* ListBox1() const { return ListBox1_; }

private:
    QListWidget* ListBox1_;
};
