#pragma once
// Camera and video-server pickers of the map dialogs: the video-tag frame, the camera chooser of a camera
// server, the camera window of the text dialog and the server-kind picker of the settings dialog.
//
// There is no camera control here: the chooser lists the cameras it is given and lets the installer drop
// them; live pictures come with the video windows.
#include <QDialog>
#include <QFrame>

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The video-tag frame: the tag as the installer writes it, with or without the talk cameras.
class TFrameVideoSpeak : public QFrame {
    Q_OBJECT

public:
    explicit TFrameVideoSpeak(QWidget* owner = nullptr);

    void SetTalkMode(bool on);
    bool TalkMode() const { return TalkMode_; }
    // Fills the frame from a tag / the tag of the frame's settings (one line).
    void ParseVideoTag(const std::string& tag);
    std::string BuildVideoTag() const;
    QLineEdit* TagEdit() const { return TagEdit_; }

private:
    QLabel* Caption_;
    QLineEdit* TagEdit_;
    bool TalkMode_ = true;
};

// The camera chooser of a camera server; the caller writes the preselected cameras into Cameras before
// showing it and reads the chosen ones after OK.
class TFormIVideoTest : public QDialog {
    Q_OBJECT

public:
    explicit TFormIVideoTest(QWidget* owner = nullptr);

    // The server text shown in the caption after ": ".
    void SetServer(const std::string& serverText) { ServerText_ = serverText; }
    std::vector<std::uint8_t> Cameras; // camera numbers 1..255, at most 64

    QListWidget* ListBox1() const { return ListBox1_; }
    QPushButton* RemoveButton() const { return RemoveButton_; }
    QPushButton* RemoveAllButton() const { return RemoveAllButton_; }
    QPushButton* OkButton() const { return OkButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ListCameras();

    std::string ServerText_;
    std::vector<std::uint8_t> Wanted_; // the frame's set while the window is open
    bool Shown_ = false;
    QListWidget* ListBox1_;
    QPushButton* RemoveButton_;
    QPushButton* RemoveAllButton_;
    QPushButton* OkButton_;
    QPushButton* CancelButton_;
};

// The camera window of the text dialog: a video-tag frame and an OK button.
class TFormSelVideoCam : public QDialog {
    Q_OBJECT

public:
    explicit TFormSelVideoCam(QWidget* owner = nullptr);

    TFrameVideoSpeak* FrameVideoSpeak1() const { return Frame_; }
    QPushButton* ButtonOk() const { return ButtonOk_; }

protected:
    // The OK button stays centred in its panel as the window is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrameVideoSpeak* Frame_;
    QWidget* Panel_;
    QPushButton* ButtonOk_;
};

// The video-server kind picker: 0 "Интеллект (ITV)", 1 "Трал 5 (СМП-Сервис)".
class TFormSelVSrv : public QDialog {
    Q_OBJECT

public:
    explicit TFormSelVSrv(QWidget* owner = nullptr);

    QButtonGroup* RadioGroup1() const { return RadioGroup1_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    QPushButton* OkButton() const { return OkButton_; }

private:
    QButtonGroup* RadioGroup1_;
    QPushButton* OkButton_;
};
