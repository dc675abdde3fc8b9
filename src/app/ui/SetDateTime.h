#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

class QDateEdit;
class QTimeEdit;

namespace orvanto {

// The log window's date and time editor: a date field and a time field in a small window without
// a caption that stays on top. Enter in either field closes with OK, Esc cancels.
class T_SetDateTime : public QDialog {
    Q_OBJECT

public:
    explicit T_SetDateTime(QWidget* parent = nullptr);

    void SetValues(const QDate& date, const QTime& time);
    QDate Date() const;
    QTime Time() const;
    QDateEdit* DateField() const { return editDate_; }
    QTimeEdit* TimeField() const { return editTime_; }

    // Shows the dialog filled with date and time; on OK both take the edited values. Fits the
    // log window's date-and-time hook.
    static bool Ask(QDate& date, QTime& time, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QDateEdit* editDate_;
    QTimeEdit* editTime_;
};

}  // namespace orvanto
