#pragma once
// The two small modal windows of the alarm journal windows: the shortest alarm shown, and the prompt shown
// when a filtered journal lists nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Просмотр аварий лифта": "Не показывать аварии короче" [EditSec] "секунд", "Показать".
class TFormLiftAlarmsReportStart : public QDialog {
    Q_OBJECT
public:
    explicit TFormLiftAlarmsReportStart(QWidget* owner);
    QLabel* Label1 = nullptr;
    QLineEdit* EditSec = nullptr;
    QPushButton* ButtonShow = nullptr;
};

// "Аварии лифтов не найдены... " with "   Показать аварии по всем лифтам" (accept) and "   Отмена".
class TFormAskNoAlarms : public QDialog {
    Q_OBJECT
public:
    explicit TFormAskNoAlarms(QWidget* owner);
    QLabel* Label1 = nullptr;
    QPushButton* ButtonAll = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
