/*
 * Builds a form of labelled edits for one video server and copies its fields to and from a
 * VIDEOSERVER record. LoadServer fills every control from the record, and StoreServer reads them
 * all back into it. The server kind has no field of its own: it is kept only as the text of
 * LabelKind, and GetVideoType recovers it by comparing that text. A new frame shows an example
 * address in the IP edit until LoadServer overwrites it.
 */
#include "mainwindow/settings/frame_vsrv_intellect.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

const QString KindIntellect = QString::fromUtf8("Интеллект");
const QString KindTral = QString::fromUtf8("Трал 5");
// Shown in the address edit of a new server.
constexpr const char* ExampleAddress = "192.168.0.10";

// Creates an edit parented to owner, so Qt deletes it together with the frame.
QLineEdit* NewEdit(QWidget* owner, const char* name, bool masked = false) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TFrameVSrvIntellect::TFrameVSrvIntellect(QWidget* owner) : QWidget(owner) {
    LabelKind = new QLabel(KindIntellect, this);
    LabelKind->setObjectName("LabelKind");
    EditLocation = NewEdit(this, "EditLocation");
    EditAlias = NewEdit(this, "EditAlias");
    EditUser = NewEdit(this, "EditUser");
    EditPassword = NewEdit(this, "EditPassword", true);
    EditArchPassword = NewEdit(this, "EditArchPassword", true);
    UpDownServerType = new QSpinBox(this);
    UpDownServerType->setObjectName("UpDownServerType");
    // StoreServer narrows this value to int16, which the 0..100 range always fits;
    // QSpinBox::setValue clamps out-of-range record values from LoadServer into it.
    UpDownServerType->setRange(0, 100);
    EditIp = NewEdit(this, "EditIp");
    EditIp->setText(ExampleAddress);

    auto* form = new QFormLayout(this);
    form->addRow(LabelKind);
    form->addRow(QString::fromUtf8("Расположение"), EditLocation);
    auto* alias = new QHBoxLayout;
    // The fixed prefix sits in its own label, so SetAlias and GetAlias pass only the text after
    // it, unchanged.
    alias->addWidget(new QLabel("Video.", this));
    alias->addWidget(EditAlias);
    form->addRow(QString::fromUtf8("Псевдоним"), alias);
    form->addRow(QString::fromUtf8("Пользователь"), EditUser);
    form->addRow(QString::fromUtf8("Пароль"), EditPassword);
    form->addRow(QString::fromUtf8("Пароль архивов"), EditArchPassword);
    LabelServerType = new QLabel(QString::fromUtf8("Тип сервера"), this);
    form->addRow(LabelServerType, UpDownServerType);
    form->addRow(QString::fromUtf8("IP адрес"), EditIp);
}

void TFrameVSrvIntellect::SetVideoType(int kind) {
    if (kind == 1) {
        LabelKind->setText(KindTral);
        LabelServerType->setVisible(false);
        UpDownServerType->setVisible(false);
    } else {
        LabelKind->setText(KindIntellect);
    }
}

int TFrameVSrvIntellect::GetVideoType() const {
    // Any kind other than 1 reads back as 0. For example, SetVideoType(3) sets the KindIntellect
    // text, so this then returns 0.
    return LabelKind->text() == KindTral ? 1 : 0;
}

void TFrameVSrvIntellect::SetAlias(const std::string& alias) {
    EditAlias->setText(QString::fromStdString(alias));
}

std::string TFrameVSrvIntellect::GetAlias() const {
    return EditAlias->text().toStdString();
}

void TFrameVSrvIntellect::LoadServer(const VIDEOSERVER& server) {
    // Even when kind 1 hides the server-type row, the spin box is still loaded here and read back
    // by StoreServer.
    SetVideoType(server.VideoType);
    EditUser->setText(QString::fromStdString(server.User));
    EditPassword->setText(QString::fromStdString(server.Password));
    EditArchPassword->setText(QString::fromStdString(server.ArchPassword));
    EditIp->setText(QString::fromStdString(server.Ip));
    UpDownServerType->setValue(server.ServerType);
    SetAlias(server.Alias);
    EditLocation->setText(QString::fromStdString(server.Location));
}

void TFrameVSrvIntellect::StoreServer(VIDEOSERVER& server) const {
    server.VideoType = GetVideoType();
    server.User = EditUser->text().toStdString();
    server.Password = EditPassword->text().toStdString();
    server.ArchPassword = EditArchPassword->text().toStdString();
    server.Ip = EditIp->text().toStdString();
    server.ServerType = static_cast<std::int16_t>(UpDownServerType->value());
    server.Alias = GetAlias();
    server.Location = EditLocation->text().toStdString();
}
