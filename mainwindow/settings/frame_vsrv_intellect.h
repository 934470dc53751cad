#pragma once
// The fields of one video server, one frame per video-server page of the settings dialog.
#include "mainwindow/settings/video_server_list.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QSpinBox;

class TFrameVSrvIntellect : public QWidget {
    Q_OBJECT
public:
    explicit TFrameVSrvIntellect(QWidget* owner);

    // Kind 1 reads "Трал 5" and hides the server-type row; any other kind reads "Интеллект".
    void SetVideoType(int kind);
    int GetVideoType() const;
    void SetAlias(const std::string& alias);
    std::string GetAlias() const;
    void LoadServer(const VIDEOSERVER& server);
    void StoreServer(VIDEOSERVER& server) const;

    QLabel* LabelKind;
    QLineEdit* EditLocation;
    QLineEdit* EditAlias;
    QLineEdit* EditUser;
    QLineEdit* EditPassword;
    QLineEdit* EditArchPassword;
    QLabel* LabelServerType;
    QSpinBox* UpDownServerType;
    QLineEdit* EditIp;
};
