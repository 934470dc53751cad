#pragma once
// The please-wait notice: a borderless grey window with a red bar and a text, shown during a long step.
#include <QWidget>

class QLabel;

class TFormMess : public QWidget {
    Q_OBJECT
public:
    TFormMess(QWidget* owner, const QString& text);

    // Shows the notice and lets it paint once before the long step.
    void ShowNow();

    QLabel* Text = nullptr;
};
