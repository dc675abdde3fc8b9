#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace orvanto {

// The band strip of the log window's status line: the short names of the bands on which the
// typed call is in the log (in `InLogColor`) or in the reference library (in `InLibColor`),
// left to right in band order.
class TDisplayQRV : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor InLogColor READ InLogColor WRITE SetInLogColor)
    Q_PROPERTY(QColor InLibColor READ InLibColor WRITE SetInLibColor)

public:
    // One drawn piece of the strip: a space and a band's short name, and its colour.
    struct Item {
        QString text;
        QColor color;
    };

    // The number of bands a flag text covers, one character each, "1" for a flagged band.
    static constexpr int kFlagCount = 15;

    explicit TDisplayQRV(QWidget* parent = nullptr);

    QColor InLogColor() const { return inLogColor_; }
    void SetInLogColor(const QColor& color);
    QColor InLibColor() const { return inLibColor_; }
    void SetInLibColor(const QColor& color);

    // Shows the bands flagged in the library and in the log; texts of any other length than
    // kFlagCount clear the strip.
    void SetFlags(const QString& libraryFlags, const QString& logFlags);
    QString LibraryFlags() const { return libraryFlags_; }
    QString LogFlags() const { return logFlags_; }

    // What the strip draws, in order from the left.
    std::vector<Item> Items() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor inLogColor_ = Qt::red;
    QColor inLibColor_ = Qt::black;
    QString libraryFlags_;
    QString logFlags_;
};

}  // namespace orvanto
