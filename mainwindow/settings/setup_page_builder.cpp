/*
 * Builds the dialog pages from SetupBindings and keeps each made control paired with its row in
 * Bound_. For each row of a page, BuildPage finds a place: the page itself, or an inner tab that
 * PlaceOf makes on first use. Within that place it finds a form, either a group box per caption or
 * a loose form for rows without a group, while hour and minute rows share one frame per group
 * caption. Control, LoadAll and StoreAll walk Bound_, so only pages already built take part.
 */
#include "mainwindow/settings/setup_page_builder.h"

#include "mainwindow/settings/frame_hour_min.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

QString QText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QWidget* SetupPageBuilder::BuildPage(int page) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    Pages_[page] = widget;
    // The page's own place is registered first, so PlaceOf can add the inner tab control to this
    // column later.
    Places_[{page, ""}] = Place{widget, column, nullptr, {}};
    for (const SettingBinding& row : SetupBindings()) {
        if (row.Page != page)
            continue;
        Place& place = PlaceOf(page, row.SubPage);
        QWidget* control = nullptr;
        if (row.Hidden) {
            // A hidden row's control gets no form, so it is only parented and sits in no layout.
            // LoadAll and StoreAll still reach it through Bound_.
            control = MakeControl(row, place.Container, nullptr);
            control->setVisible(false);
        } else if (row.Control == BindControl::Hour || row.Control == BindControl::Minute) {
            // Frames are keyed by group caption alone, across all pages, and the first hour or
            // minute row of a caption makes the frame.
            TFrameHourMin*& frame = TimeFrames_[row.Group];
            if (!frame) {
                frame = new TFrameHourMin(place.Container);
                frame->setObjectName(QString("Frame") + row.Name);
                // The frame goes into the loose form with the group caption as its label, not into
                // a group box.
                QFormLayout* form = FormFor(page, row.SubPage, "");
                form->addRow(QText(row.Group), frame);
            }
            // The row's control is the frame's own edit, renamed to the row's name, so the row's
            // Min, Max and Step are not applied here.
            control = row.Control == BindControl::Hour ? static_cast<QWidget*>(frame->HourEdit())
                                                       : static_cast<QWidget*>(frame->MinuteEdit());
            control->setObjectName(row.Name);
        } else {
            QFormLayout* form = FormFor(page, row.SubPage, row.Group);
            control = MakeControl(row, form->parentWidget(), form);
        }
        // Every row of the page is recorded, hidden ones included, in table order.
        Bound_.emplace_back(&row, control);
    }
    return widget;
}

SetupPageBuilder::Place& SetupPageBuilder::PlaceOf(int page, const char* subPage) {
    const auto key = std::make_pair(page, std::string(subPage));
    auto found = Places_.find(key);
    if (found != Places_.end())
        return found->second;
    // The tab control is made once per page, on the first non-empty inner page caption. It is
    // added to the page column after whatever that column already holds.
    QTabWidget*& tabs = SubPages_[page];
    if (!tabs) {
        tabs = new QTabWidget(Pages_[page]);
        tabs->setObjectName(QString("SubPages%1").arg(page));
        Places_[{page, ""}].Column->addWidget(tabs);
    }
    auto* container = new QWidget;
    auto* column = new QVBoxLayout(container);
    tabs->addTab(container, QText(subPage));
    // The returned reference stays valid because std::map does not move its elements on insertion.
    return Places_[key] = Place{container, column, nullptr, {}};
}

QFormLayout* SetupPageBuilder::FormFor(int page, const char* subPage, const char* groupCaption) {
    Place& place = PlaceOf(page, subPage);
    // A non-empty caption selects a group box, and the empty caption selects the loose form.
    if (*groupCaption) {
        QGroupBox* group = Group(page, subPage, groupCaption);
        return static_cast<QFormLayout*>(group->layout());
    }
    // A new loose form is made after each new group or Column call, because those reset it.
    // Example: rows A (no group), B (group G), C (no group) give form[A], G[B], form[C] down the
    // column.
    if (!place.LooseForm) {
        auto* holder = new QWidget(place.Container);
        place.LooseForm = new QFormLayout(holder);
        place.LooseForm->setContentsMargins(0, 0, 0, 0);
        place.Column->addWidget(holder);
    }
    return place.LooseForm;
}

QGroupBox* SetupPageBuilder::Group(int page, const char* subPage, const char* caption) {
    Place& place = PlaceOf(page, subPage);
    QGroupBox*& group = place.Groups[caption];
    if (!group) {
        group = new QGroupBox(QText(caption), place.Container);
        // The form becomes the group's layout, and FormFor reads it back through layout().
        new QFormLayout(group);
        place.Column->addWidget(group);
        // Rows without a group after this one go below it.
        place.LooseForm = nullptr;
    }
    return group;
}

// With form null, the control is only parented. A check box still carries its caption, but the
// other kinds show no label.
QWidget* SetupPageBuilder::MakeControl(const SettingBinding& row, QWidget* parent, QFormLayout* form) {
    QWidget* control = nullptr;
    const QString caption = QText(row.Caption);
    switch (row.Control) {
    case BindControl::Check: {
        auto* box = new QCheckBox(caption, parent);
        control = box;
        if (form)
            form->addRow(box);
        break;
    }
    case BindControl::UpDown:
    // Hour and Minute reach this point only for hidden rows, and they get a plain spin box with
    // the row's range.
    case BindControl::Hour:
    case BindControl::Minute: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(row.Min, row.Max);
        spin->setSingleStep(row.Step);
        control = spin;
        if (form)
            form->addRow(caption, spin);
        break;
    }
    case BindControl::Choice: {
        auto* combo = new QComboBox(parent);
        for (const char* item : row.Items)
            combo->addItem(QText(item));
        control = combo;
        if (form)
            form->addRow(caption, combo);
        break;
    }
    case BindControl::Text:
    case BindControl::Password:
    case BindControl::Decimal: {
        auto* edit = new QLineEdit(parent);
        if (row.Control == BindControl::Password)
            edit->setEchoMode(QLineEdit::Password);
        control = edit;
        if (form)
            form->addRow(caption, edit);
        break;
    }
    }
    control->setObjectName(row.Name);
    return control;
}

QVBoxLayout* SetupPageBuilder::Column(int page, const char* subPage) {
    Place& place = PlaceOf(page, subPage);
    // Resetting the loose form means widgets the caller adds to this column stay between the
    // earlier and later rows.
    place.LooseForm = nullptr;
    return place.Column;
}

QTabWidget* SetupPageBuilder::SubPages(int page) const {
    auto found = SubPages_.find(page);
    return found == SubPages_.end() ? nullptr : found->second;
}

QWidget* SetupPageBuilder::Control(std::string_view name) const {
    // The search is linear, and the first row with that name wins.
    for (const auto& [row, control] : Bound_)
        if (name == row->Name)
            return control;
    return nullptr;
}

TFrameHourMin* SetupPageBuilder::TimeFrame(const std::string& caption) const {
    auto found = TimeFrames_.find(caption);
    return found == TimeFrames_.end() ? nullptr : found->second;
}

void SetupPageBuilder::LoadAll() {
    for (const auto& [row, control] : Bound_) {
        // A control that is none of these four classes is skipped.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            box->setChecked(ShownValue(*row) != 0);
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(ShownValue(*row));
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(ShownValue(*row));
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(QString::fromStdString(ShownText(*row)));
    }
}

void SetupPageBuilder::StoreAll() {
    for (const auto& [row, control] : Bound_) {
        // A check box is stored as 1 or 0, and the other kinds pass their raw value or text to the
        // row's conversion.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            StoreShownValue(*row, box->isChecked() ? 1 : 0);
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            StoreShownValue(*row, spin->value());
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            StoreShownValue(*row, combo->currentIndex());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            StoreShownText(*row, edit->text().toStdString());
    }
}
