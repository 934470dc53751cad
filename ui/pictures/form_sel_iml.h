#pragma once
// The picture-set picker "Выбор набора картинок: ": the sets made for a device kind (or all sets) found in
// the program folder, its "Bmp" folder and an extra search folder, with a preview of their first pictures.
#include "ui/pictures/picture_dialogs.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

class TFormSelIml : public QDialog {
    Q_OBJECT

public:
    TFormSelIml(QWidget* owner, std::uint8_t kind);

    static constexpr int PreviewCount = 8;

    // Empties the list, hides the preview and lists the sets again.
    void FillList();
    // Shows the entry's preview and takes it as the choice; no choice when it shows no picture.
    void SelectEntry(int index);
    // "Выбрать": closes with OK when a set inside the program folder is chosen.
    void ButtonSelectClick();
    // "Добавить каталог для поиска набора картинок".
    void AddFindDirClick();

    std::uint8_t Kind = 0;
    std::string FindDir;  // [FormSelIml] FindDir of the main settings file
    std::string FileName; // the chosen set (full path); empty when none

    QListWidget* ListBox1 = nullptr;
    QCheckBox* CheckBoxShowAll = nullptr;
    QFrame* PanelPreview = nullptr;
    std::array<QLabel*, PreviewCount> Previews{};
    QPushButton* ButtonSelect = nullptr;
    QMenu* PopupMenu1 = nullptr;

    TPictureDialogs Dialogs = StandardPictureDialogs();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void AddSets(const std::vector<std::string>& files);
    void HidePreview();
    QWidget* Bottom_ = nullptr;
};
