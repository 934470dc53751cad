#pragma once
// The picture manager "Менеджер картинок": one named picture per state of a device kind, read from and
// written to a picture-set file, and the kind's built-in pictures saved as files.
#include "ui/pictures/picture_dialogs.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class TFramePicture;

class TFormPictMngr : public QDialog {
    Q_OBJECT

public:
    TFormPictMngr(QWidget* owner, std::uint8_t kind);

    // Top of the first frame.
    static constexpr int FramesTop = 88;

    // Loads the set: Transparent (on when missing) and one picture per frame; stops at the first picture
    // that cannot be loaded with "Недостаточно картинок в файле..." or, for the first, "Файл не найден...".
    void LoadSet(const std::string& file);
    // "&Открыть": an existing set chosen in the open dialog.
    void OpenClick();
    // "&Записать": the set written to the file chosen in the save dialog; false when not written.
    bool SaveClick();
    // Writes the set into the file; false (with a message) when it could not be written.
    bool SaveSet(const std::string& file);
    // "&Очистить".
    void ClearClick();
    // "Сохранить &стандартные картинки" (kinds 0..23).
    void ExportClick();
    // Every frame's top from the heights of the frames above it.
    void LayoutFrames();

    std::uint8_t Kind = 0;
    int PictureCount = 0; // 0: the kind has no row and the window closes at once
    bool OpenAtShow = false;
    std::string OpenFileName; // the open dialog's file name
    std::string SaveFileName; // what the save dialog proposes
    std::vector<TFramePicture*> Frames;

    QCheckBox* CheckBoxTransparent = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonClose = nullptr;
    QScrollArea* ScrollBox = nullptr;

    TPictureDialogs Dialogs = StandardPictureDialogs();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* Content_ = nullptr;
    bool LayoutPosted_ = false;
    void PostLayout();
};
