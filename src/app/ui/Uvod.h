#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvanto {

// The splash window shown while the program starts: no border, on top, centred, with a gauge
// that advances as the windows are created and the version label.
class T_Uvod : public QWidget {
    Q_OBJECT
public:
    explicit T_Uvod(int steps, QWidget* parent = nullptr);

    void Advance();
    QProgressBar* Progress() const { return progress_; }
    QLabel* Verzija() const { return verzija_; }

private:
    QProgressBar* progress_ = nullptr;
    QLabel* verzija_ = nullptr;
};

}  // namespace orvanto
