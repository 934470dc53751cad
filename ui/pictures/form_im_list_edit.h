#pragma once
// The picture-set editor "Редактор набора картинок": a free list of bitmaps (programmable pictures),
// shown as large icons and edited through the item menu, read from and written to a picture-set file.
#include "ui/pictures/picture_dialogs.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class PixmapImageList;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QToolBar;

class TFormImListEdit : public QDialog {
    Q_OBJECT

public:
    explicit TFormImListEdit(QWidget* owner);
    ~TFormImListEdit() override;

    // Reads the names Image0.. up to the first missing key; a name whose file does not exist shows
    // "Файл не найден..." and ends the list there. Then builds the view.
    void LoadPictureSet(const std::string& file);
    // The view from the names: one item per picture up to the first missing or empty bitmap.
    void BuildPictureSetImages();

    // The item menu, acting on the remembered item (MenuItem).
    void ShowItemMenu(int index, const QPoint& globalPos);
    void ReplaceClick();
    void OpenInEditorClick();
    void InsertBeforeClick();
    void InsertAfterClick();
    void MoveClick();
    void DeleteClick();

    // "Создать новый набор".
    void NewSetClick();
    // "&Открыть".
    void OpenClick();
    // "&Записать" / "&Сохранить": false when not written.
    bool SaveClick();
    bool SaveSet(const std::string& file);

    std::vector<std::string> PictureNames;
    std::unique_ptr<PixmapImageList> Images;
    int MenuItem = -1; // the item last right-clicked, -1 for none
    std::string OpenFileName;
    std::string SaveFileName;

    QToolBar* ToolBar1 = nullptr;
    QListWidget* ListView1 = nullptr;
    QCheckBox* CheckBoxTransparent = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* ActionMove = nullptr;

    TPictureDialogs Dialogs = StandardPictureDialogs();

protected:
    void done(int result) override;

private:
    void ResetImages();
    // A bitmap chosen in the bitmap dialog that lies inside the program folder; empty otherwise.
    std::string ChooseBitmap(const std::string& start);
    // After every change of the names.
    void NamesChanged();
};
