/*
 * Shows a text file in a read-only, unwrapped, fixed-font dialog. The constructor reads the whole
 * file as bytes, converts it from Windows-1251 to UTF-8, drops carriage returns and puts the
 * cursor at the end. ShowTextFile makes each window without a parent, deleted on close, and
 * records it in lastWindow. Calls from other threads are queued to the application's thread.
 */
#include "ui/text_viewer.h"

#include "platform/codec.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

namespace {

// QPointer clears itself when the window is deleted on close, so LastWindow returns null rather
// than a dangling pointer.
QPointer<TFormTextView> lastWindow;

} // namespace

TFormTextView::TFormTextView(QWidget* owner, const std::string& caption, const std::string& fileName)
    : QDialog(owner) {
    setObjectName("FormTextView");
    setWindowTitle(QString::fromStdString(caption));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Text = new QPlainTextEdit(this);
    Text->setReadOnly(true);
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(Text);
    std::ifstream file(fileName, std::ios::binary);
    std::ostringstream bytes;
    if (file) {
        bytes << file.rdbuf();
        Loaded_ = !file.bad();
    }
    std::string text = Cp1251ToUtf8(bytes.str());
    // Removing \r turns CRLF line ends into single line breaks.
    std::erase(text, '\r');
    Text->setPlainText(QString::fromStdString(text));
    Text->moveCursor(QTextCursor::End);
    resize(700, 500);
}

// The owner is not trusted to be a widget: the window stands on its own.
void TQtTextViewer::ShowTextFile(void*, const std::string& caption, const std::string& fileName) {
    if (!qApp)
        return;
    auto open = [caption, fileName] {
        auto* window = new TFormTextView(nullptr, caption, fileName);
        window->setAttribute(Qt::WA_DeleteOnClose);
        lastWindow = window;
        window->show();
        window->raise();
    };
    if (QThread::currentThread() == qApp->thread())
        open();
    else
        QMetaObject::invokeMethod(qApp, open, Qt::QueuedConnection);
}

TFormTextView* TQtTextViewer::LastWindow() const {
    return lastWindow.data();
}
