#pragma once
// TFHintSty: the dispatcher chooses the look of the map hints (style, colour, picture, font) and sees three
// sample hints follow each change at once. Every change takes effect at once; there is no cancel.
#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QSlider;
class QPushButton;
class QToolButton;
class THint;

class TFHintSty : public QDialog {
    Q_OBJECT

public:
    explicit TFHintSty(QWidget* owner = nullptr);

    THint* Sample(int i) const { return Samples_[static_cast<std::size_t>(i)]; }
    QSlider* TrackBar(int channel) const { return TrackBars_[static_cast<std::size_t>(channel)]; }
    QButtonGroup* StyleGroup() const { return StyleGroup_; }
    QToolButton* PictureButton() const { return PictureButton_; }
    QPushButton* FontButton() const { return FontButton_; }
    QPushButton* CloseButton() const { return CloseButton_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void TrackBarChanged(int channel, int value);
    void StyleChosen(int style);
    void ChoosePicture();
    void ChooseFont();
    // Sizes the samples for the style, stacks them under the sample label and grows the dialog to them.
    void LayoutSamples();

    std::array<THint*, 3> Samples_{};
    std::array<QSlider*, 3> TrackBars_{};
    QLabel* SampleLabel_;
    QButtonGroup* StyleGroup_;
    QToolButton* PictureButton_;
    QPushButton* FontButton_;
    QPushButton* CloseButton_;
    bool PlacementSaved_ = false;
};
