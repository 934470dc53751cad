/*
 * Asks for the settings password in a masked edit. SamePassword compares two texts over the longer
 * length, so its running time does not depend on where they first differ. The dialog accepts
 * itself as soon as the typed text matches. CheckSettingsPassword runs the dialog through a
 * supplied callback and checks the text once more after the dialog closes.
 */
#include "mainwindow/dialogs/form_parol.h"

#include "core/settings/settings.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
// Compares in time that depends only on the lengths, not on where the texts differ.
bool SamePassword(const std::string& typed, const std::string& password) {
    const std::size_t n = std::max(typed.size(), password.size());
    // A length mismatch alone already makes the result false; the loop still runs to the longer
    // length and pads the shorter text with zero bytes.
    unsigned difference = typed.size() == password.size() ? 0u : 1u;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0;
        const unsigned char b = i < password.size() ? static_cast<unsigned char>(password[i]) : 0;
        difference |= static_cast<unsigned>(a ^ b);
    }
    return difference == 0;
}
} // namespace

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
        // Every edit of the text is compared, so typing the last right character closes the dialog
        // with Accepted.
        if (SamePassword(text.toStdString(), Password_))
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
    // Centres the prompt over the owner; without an owner, Qt's default placement stays.
    if (owner)
        form.move(owner->geometry().center() - form.rect().center());
    const int result = ask(form);
    // Accepted alone is not enough: pressing OK with a wrong text still returns false.
    return result == QDialog::Accepted && SamePassword(form.Edit->text().toStdString(), password);
}
