/*
 * Builds the message dialog: a centred, word-wrapped label in a styled frame, an OK button, and a
 * Копировать action in the label's context menu that copies its text. The position is loaded from
 * settings in the constructor and saved in done. ShowInfoForm and ShowMessageForm both go through
 * ShowMsg and differ only in text colour.
 */
#include "ui/dialogs/form_msg.h"

#include "ui/form_placement.h"
#include "ui/window_services.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormMsg::TFormMsg(QWidget* owner) : QDialog(owner) {
    setObjectName("FormMsg");
    setWindowTitle(QStringLiteral("Сообщение"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    Text = new QLabel(frame);
    Text->setObjectName("Text");
    Text->setAlignment(Qt::AlignCenter);
    Text->setWordWrap(true);
    // ActionsContextMenu turns the label's actions, here only Копировать, into its right-click
    // menu.
    Text->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Копировать"), Text);
    connect(copy, &QAction::triggered, this, &TFormMsg::CopyClick);
    Text->addAction(copy);
    frameLayout->addWidget(Text);
    layout->addWidget(frame, 1);
    auto* bottom = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addStretch();
    layout->addLayout(bottom);
    LoadFormPosition(this);
}

void TFormMsg::SetText(const QString& text, bool dark) {
    Text->setText(text);
    QPalette p = Text->palette();
    // dark uses a dark red (128, 0, 0). Otherwise the label takes the dialog's own window text
    // colour, so a second call can undo the red.
    p.setColor(QPalette::WindowText, dark ? QColor(128, 0, 0) : palette().color(QPalette::WindowText));
    Text->setPalette(p);
}

void TFormMsg::CopyClick() {
    CopyTextToClipboard(Text->text().toStdString());
}

// OK is also the cancel button: Escape closes with OK.
void TFormMsg::done(int) {
    // Whatever result arrives, including a reject from Escape or the close button, the position is
    // saved and the dialog ends as Accepted.
    SaveFormPosition(this);
    QDialog::done(QDialog::Accepted);
}

namespace {
void ShowMsg(QWidget* owner, const QString& text, const QString& caption, bool dark,
             const std::function<int(TFormMsg&)>& run) {
    TFormMsg form(owner);
    // An empty caption keeps the constructor's title, Сообщение.
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.SetText(text, dark);
    // The result of run, like that of exec, is not used; the form offers only OK.
    if (run)
        run(form);
    else
        form.exec();
}
} // namespace

void ShowInfoForm(QWidget* owner, const QString& text, const QString& caption,
                  const std::function<int(TFormMsg&)>& run) {
    ShowMsg(owner, text, caption, false, run);
}

void ShowMessageForm(QWidget* owner, const QString& text, const QString& caption,
                     const std::function<int(TFormMsg&)>& run) {
    ShowMsg(owner, text, caption, true, run);
}
