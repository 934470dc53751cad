#include "mainwindow/dialogs/form_parol.h"

#include "core/settings/settings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFormParol::TFormParol(QWidget* owner, std::string password)
    : QDialog(owner), Password_(std::move(password)) {
    setObjectName("FormParol");
    setWindowTitle(QStringLiteral("Пароль доступа к параметрам программы"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QHBoxLayout(this);
    Edit = new QLineEdit(this);
    Edit->setObjectName("Edit1");
    Edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(Edit, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The right password needs no key press.
    connect(Edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.toStdString() == Password_)
            accept();
    });
}

bool CheckSettingsPassword(QWidget* owner) {
    return CheckSettingsPassword(owner, [](TFormParol& form) { return form.exec(); });
}

bool CheckSettingsPassword(QWidget* owner, const std::function<int(TFormParol&)>& ask) {
    const std::string password = Pass;
    if (password.empty())
        return true;
    TFormParol form(owner, password);
    if (owner)
        form.move(owner->geometry().center() - form.rect().center());
    const int result = ask(form);
    return result == QDialog::Accepted && form.Edit->text().toStdString() == password;
}
