#pragma once

#include <QColor>
#include <QFrame>
#include <functional>
#include <optional>

namespace orvanto {

// A small sunken panel showing a colour. A double click opens the colour dialog at that colour;
// every change, by the operator or by the program, is signalled with OnChange.
class TKavloColor : public QFrame {
    Q_OBJECT
public:
    explicit TKavloColor(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // The colour dialog; tests answer it themselves. None: the choice was cancelled.
    std::function<std::optional<QColor>(const QColor& current, QWidget* parent)> ChooseColor;

signals:
    void OnChange(const QColor& color);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::green;
};

}  // namespace orvanto
