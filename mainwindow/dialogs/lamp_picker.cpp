/*
 * Shows the seven lamps of a control-panel block as labels and returns the one the operator
 * clicks. Each label keeps its index in the "tag" property and is filtered by the dialog. Hover
 * recolours and emboldens a label. A mouse release stores the index and accepts, while Escape
 * stores -1 and rejects. SetUsed marks the bound lamps, which are then drawn silver when not
 * hovered.
 */
#include "mainwindow/dialogs/lamp_picker.h"

#include "core/record/graph_point.h"
#include "ui/color_value.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr std::int32_t SilverColor = 0xC0C0C0;
constexpr std::int32_t HoverColor = 0xFF0000; // blue, as a stored colour value

} // namespace

TFormSelLed::TFormSelLed(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FormSelLed");
    setWindowTitle("Выбор");
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < LampCount; ++i) {
        auto* label = new QLabel(QString("Светодиод %1").arg(i + 1));
        label->setProperty("tag", i);
        label->setAttribute(Qt::WA_Hover);
        label->installEventFilter(this);
        label->setAutoFillBackground(false);
        Labels_[static_cast<std::size_t>(i)] = label;
        layout->addWidget(label);
        // Used_ is still all false here, so every label starts in the dialog's own text colour.
        ShowLamp(i, false);
    }
}

void TFormSelLed::SetUsed(const TGraphPoint& panel) {
    for (int i = 0; i < LampCount; ++i) {
        LCZENTRY entry;
        Used_[static_cast<std::size_t>(i)] =
            panel.KindArea.Lcz.GetEntry(static_cast<std::size_t>(i), entry) && entry.Mode != 0;
        ShowLamp(i, false);
    }
}

void TFormSelLed::ShowLamp(int lamp, bool hovered) {
    QLabel* label = Labels_[static_cast<std::size_t>(lamp)];
    QPalette palette = label->palette();
    QColor color = palette.color(QPalette::Active, QPalette::WindowText);
    // Hover wins over used: a silver lamp under the mouse takes the hover colour and bold, and
    // goes back to silver on Leave.
    if (hovered)
        color = ColorValueToQColor(HoverColor);
    else if (Used_[static_cast<std::size_t>(lamp)])
        color = ColorValueToQColor(SilverColor);
    else
        color = this->palette().color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(hovered);
    label->setFont(font);
}

bool TFormSelLed::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Only the labels tagged in the constructor are handled; any other object passes straight to
    // QDialog.
    if (label && label->property("tag").isValid()) {
        const int lamp = label->property("tag").toInt();
        switch (event->type()) {
        case QEvent::Enter:
            ShowLamp(lamp, true);
            break;
        case QEvent::Leave:
            ShowLamp(lamp, false);
            break;
        case QEvent::MouseButtonRelease:
            Result_ = lamp;
            accept();
            // Returning true keeps the release from reaching the label once the dialog has been
            // accepted.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSelLed::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Result_ = -1;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
