#pragma once

#include <QWidget>
#include <functional>

class QPainter;

namespace orvanto {

// A surface its owner draws on: every paint event hands a painter over the whole box to
// OnPaint, on the window's background.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvanto
