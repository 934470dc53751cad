#pragma once
// One picture frame of the picture manager: the state name, the picture, its size and its file name.
#include <QFrame>

#include <string>

class QLabel;

class TFramePicture : public QFrame {
    Q_OBJECT

public:
    explicit TFramePicture(QWidget* owner);

    // Height of a frame whose picture is lower than TallPicture.
    static constexpr int DefaultHeight = 88;
    static constexpr int TallPicture = 63;

    // False when the file does not exist (or lies outside the program folder, or is no picture). Else
    // shows the picture, sets the size label to width + "x" + height, keeps the file name and, for a
    // picture TallPicture or taller, makes the frame the picture's height + 26 high and asks its window
    // to lay the frames out again (LayoutChanged).
    bool LoadPicture(const std::string& file);
    // Forgets the file name, hides the picture and empties the size label.
    void Clear();

    const std::string& FileName() const { return FileName_; }

    QLabel* Label1 = nullptr;    // the state name
    QLabel* Image1 = nullptr;    // the picture
    QLabel* LabelSize = nullptr; // width x height
    QLabel* LabelFile = nullptr; // the file name

signals:
    void LayoutChanged();

private:
    std::string FileName_;
};
