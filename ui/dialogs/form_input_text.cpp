/*
 * Builds a prompt-and-edit dialog, plus InputTextQuery, which fills it in and centres it on the
 * owner. It then runs the dialog and copies the edited text back only when the run returns
 * Accepted. Strings cross between std::string and QString through fromStdString and toStdString,
 * so the std::string side is UTF-8.
 */
#include "ui/dialogs/form_input_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormInputText::TFormInputText(QWidget* owner) : QDialog(owner) {
    setObjectName("FormInputText");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Prompt = new QLabel(this);
    Edit = new QLineEdit(this);
    Edit->setObjectName("Edit1");
    layout->addWidget(Prompt);
    layout->addWidget(Edit);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool InputTextQuery(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& text,
                    const std::function<int(TFormInputText&)>& run) {
    TFormInputText form(owner);
    form.setWindowTitle(QString::fromStdString(caption));
    form.Prompt->setText(QString::fromStdString(prompt));
    form.Edit->setText(QString::fromStdString(text));
    // Sizing the form to its prompt and text first means the centring below uses the real size.
    form.adjustSize();
    if (owner)
        form.move(owner->geometry().center() - form.rect().center());
    // run lets a caller drive the form and return a result in place of exec. Any result other than
    // Accepted, such as Rejected from Отмена, leaves text unchanged.
    const int result = run ? run(form) : form.exec();
    if (result != QDialog::Accepted)
        return false;
    text = form.Edit->text().toStdString();
    return true;
}
