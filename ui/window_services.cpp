/*
 * Puts UTF-8 text on the clipboard and reads it back to confirm it was stored.
 */
#include "ui/window_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

bool CopyTextToClipboard(std::string_view text) {
    if (!QGuiApplication::instance())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    clipboard->clear();
    clipboard->setText(value);
    // The result comes from reading the text back, since setText reports nothing.
    return clipboard->text() == value;
}
