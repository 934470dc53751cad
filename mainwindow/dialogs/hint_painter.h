#pragma once
// THint: the painter of the map's hover hints, a multi-line text in a box of one of five styles (HintStyle,
// coloured by HintR, HintG, HintB). Its font lives in the section "HintFont" of "Lift.ini".
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class THint : public QWidget {
    Q_OBJECT

public:
    // Hidden, with the font of "HintFont" (18 points when missing).
    explicit THint(QWidget* owner);

    // At most 255 characters; a text that is not empty sizes the control, an empty one keeps the size.
    void SetCaption(const QString& text);
    QString Caption() const { return Caption_; }
    // Measures the caption in the font and takes the box size for the current style.
    void NewCaption();
    int LineCount() const { return LineCount_; }

    QFont GetFont() const { return Font_; }
    void SetFont(const QFont& font);
    QColor FontColor() const { return FontColor_; }
    void SetFontColor(const QColor& color) { FontColor_ = color; }
    // Writes the font to "HintFont".
    void SaveFont() const;

    // The colour the box is filled with when style 4 has no picture: the last brush colour of painting.
    QColor BrushColor() const { return BrushColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Caption_;
    int WidestLine_ = 0; // characters of the widest line; nothing is painted while 0
    int LineCount_ = 0;
    QFont Font_;
    QColor FontColor_;
    QColor BrushColor_;
};
