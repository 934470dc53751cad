#pragma once
// TFormHint: the pop-up that shows a map object's hint beside the mouse, drawn by its hint painter,
// without taking the focus. It also holds the background picture of the picture hint style.
#include "mainwindow/dialogs/hint_painter.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <string>

class TFormHint : public QWidget {
    Q_OBJECT

public:
    // Makes the painter and loads the picture named by [Setup] HintBmp ("Hint.bmp") when it exists.
    explicit TFormHint(QWidget* owner = nullptr);
    ~TFormHint() override;

    THint* Hint() const { return Hint_; }
    const QPixmap& Picture() const { return Picture_; }
    // Loads the picture of the picture style; a file that cannot be read empties it. False then.
    bool LoadPicture(const std::string& fileName);

    // The window takes the painter's size.
    void FitToHint();
    // Shows the window at its bounds without activating it, or hides it.
    void ShowHintWindow(bool show);
    bool Shown() const { return Shown_; }
    // Places the window for the mouse at that screen point, inside the screen the point is on.
    void PlaceNearMouse(const QPoint& mouse);

private:
    THint* Hint_;
    QPixmap Picture_;
    bool Shown_ = false;
};

// The one hint window of the program, made by the main window; null while there is none.
extern TFormHint* FormHint;

// [Setup] HintBmp, "Hint.bmp" when missing.
std::string HintPictureFile();
void SetHintPictureFile(const std::string& fileName);
