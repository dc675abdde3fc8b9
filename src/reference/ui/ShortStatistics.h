#pragma once

#include <QWidget>

class QLabel;

namespace orvanto {

// The content of the "Short statistics" tool window: the bearing from the locator being typed
// back to the own station, under the caption "Reverse QTF:".
class T_ShortStatistics : public QWidget {
    Q_OBJECT

public:
    explicit T_ShortStatistics(QWidget* parent = nullptr);

    // The entry line's locator changed: shows the reverse bearing from it to the own locator,
    // "???" while either is not a complete locator.
    void ShowLocator(const QString& entered, const QString& own);

    QLabel* LblReverseQTF() const { return lblReverseQTF_; }

private:
    QLabel* lblReverseQTF_ = nullptr;
};

}  // namespace orvanto
