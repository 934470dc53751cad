/*
 * Builds a one-line text editor in a tool window that stays on top and has no close button. Return
 * and Enter accept, both through the form's key handler and through the edit box's returnPressed.
 * Escape rejects.
 */
#include "ui/dialogs/form_edit_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

TFormEditText::TFormEditText(QWidget* owner) : QDialog(owner) {
    setObjectName("FormEditText");
    setWindowTitle(QStringLiteral("Изменение текста"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Edit = new QLineEdit(this);
    Edit->setObjectName("Edit1");
    layout->addWidget(Edit);
    // The form sees Enter and Escape before the edit box.
    connect(Edit, &QLineEdit::returnPressed, this, &QDialog::accept);
}

// Every other key goes to QDialog's own handling.
void TFormEditText::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    else if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}
