#pragma once

#include <QImage>
#include <QWidget>

class QAction;

namespace orvanto {

class Settings;

// The clock tool window: the next QSO's sent number ("#12") over the UTC time, drawn into a
// picture that is stretched over the whole window so the text grows with it. Its pop-up menu
// switches either line off.
class T_Clock : public QWidget {
    Q_OBJECT

public:
    explicit T_Clock(QWidget* parent = nullptr);

    bool ShowQSONumber() const;
    bool ShowTime() const;
    void SetShowQSONumber(bool on);
    void SetShowTime(bool on);

    // [Clock] ShowQSONumber and ShowTime.
    void ReadSettings(Settings& settings);
    void WriteSettings(Settings& settings) const;

    // The pop-up menu's items "Show QSO number" and "Show time".
    QAction* ShowQSONumberItem() const { return showQSONumber_; }
    QAction* ShowTimeItem() const { return showTime_; }

    const QString& NumberText() const { return numberText_; }
    const QString& TimeText() const { return timeText_; }
    // The picture that is stretched over the window; with both lines off it keeps its last size.
    const QImage& Picture() const { return picture_; }

public slots:
    // The log window's clock tick: "#" + the sent number, and the time.
    void SetLines(const QString& numberText, const QString& timeText);

signals:
    // An item of the pop-up menu changed.
    void LinesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();

    QAction* showQSONumber_;
    QAction* showTime_;
    QString numberText_;
    QString timeText_;
    QImage picture_;
};

}  // namespace orvanto
