#pragma once
// The folder picker: a drive list, a folder tree and the folder's path; "Выбрать" accepts the path.
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

class TFormSelDir : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelDir(QWidget* owner);

    QComboBox* Drives = nullptr;
    QTreeView* Folders = nullptr;
    QLineEdit* Path = nullptr;

private:
    void PathChanged(const QString& text);
    QFileSystemModel* Model_ = nullptr;
};
