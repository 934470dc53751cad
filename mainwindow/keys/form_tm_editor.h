#pragma once
// "Ключ доступа": edits one key holder's record (key code with a live CRC check, name, organisation,
// access group, photo). The dialog only fills KeyRecord; the caller writes the registry.
#include "core/keys/touch_keys.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;

class TFormTmEditor : public QDialog {
    Q_OBJECT
public:
    explicit TFormTmEditor(QWidget* owner);
    ~TFormTmEditor() override;

    // Fills the controls from the record.
    void LoadRecord(const TMCODE& record);
    // KeyRecord from the controls; run by "OK" and "Отмена" alike.
    void ButtonOKClick();

    // The picture dialog, starting at a path; the chosen file or "" when cancelled. Tests answer it.
    std::function<QString(const QString& start)> ChoosePicture;

    TMCODE KeyRecord;

    QTabWidget* PageControl = nullptr;
    QLineEdit* EditKey = nullptr;
    QLabel* LED1 = nullptr;
    QLineEdit* EditName = nullptr;
    QComboBox* ComboBoxOrg = nullptr;
    QListWidget* ListBoxGrp = nullptr;
    QLabel* ImageFoto = nullptr;
    QLabel* LabelFoto = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonSetFoto = nullptr;
    QPushButton* ButtonDeleteFoto = nullptr;
    QPushButton* ButtonShowCard = nullptr;
    QPushButton* ButtonHideCard = nullptr;

protected:
    void done(int result) override;

private:
    void EditKeyChange();
    void SetFotoClick();
    void DeleteFotoClick();
    void ShowPhoto(const QString& storedPath);
};

// Opens the key editor on a copy of the record; on OK the edited record is added to the registry, copied
// back and true is returned; otherwise the record is unchanged and false is returned.
bool EditAccessKey(QWidget* owner, TMCODE& record);
