#pragma once
// TFormLabSetup: the properties of one map text — caption and look, position and size, alignment, click
// action with its parameter, program name. It works on the live text: "Применить" and "OK" write the
// controls into it at once, "Отмена" closes without writing what was not applied.
#include <QDialog>

#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TMapDialogHost;
class TText;

class TFormLabSetup : public QDialog {
    Q_OBJECT

public:
    TFormLabSetup(QWidget* owner, TText& text, TMapDialogHost& map);

    TText& Text() const { return Text_; }
    // The video tag the camera picker changed, written by Apply for action 7.
    const std::string& PendingVideoTag() const { return PendingVideoTag_; }

    void ButtonApplyClick();
    void RadioGroupActionClick();
    void ButtonColorClick();
    void ButtonFontClick();
    void ButtonFillNameClick();
    void ButtonBasicClick();
    void BitBtnVideoCameraClick();

    QTabWidget* PageControl() const { return Pages_; }
    QLineEdit* EditCaption;
    QCheckBox* CheckBoxTransparent;
    QCheckBox* CheckBoxAutoSize;
    QCheckBox* CheckBoxWordWrap;
    QCheckBox* CheckBoxUnVisible;
    QPushButton* ButtonColor;
    QPushButton* ButtonFont;
    QSpinBox* UpDownWidth;
    QSpinBox* UpDownHeight;
    QSpinBox* UpDownLeft;
    QSpinBox* UpDownTop;
    QButtonGroup* RadioGroupAlignment;
    QButtonGroup* RadioGroupLayout;
    QButtonGroup* RadioGroupAction;
    QComboBox* ComboBoxMaps;
    QComboBox* ComboBoxWindows;
    QLineEdit* EditBasic;
    QToolButton* ButtonBasic;
    QComboBox* ComboBoxView;
    QPushButton* BitBtnVideoCamera;
    QLineEdit* EditProgName;
    QPushButton* ButtonFillName;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonApply;

signals:
    // The text took the controls: repaint the map and refresh the counting texts soon.
    void Applied();
    // The label's font changed at once.
    void MapChanged();

protected:
    void done(int result) override;

private:
    void FillControls();

    TText& Text_;
    TMapDialogHost& Map_;
    std::string PendingVideoTag_;
    QTabWidget* Pages_;
};
