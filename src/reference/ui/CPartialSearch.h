#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace orvanto {

class PartialCallSearch;

// One drawn call of the list and where it stands.
struct TPartialCall {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    QString call;
    QColor colour;

    bool Contains(QPoint point) const {
        return point.x() > left && point.x() < right && point.y() > top && point.y() < bottom;
    }
};

// The partial-call list: the calls of the search's result list drawn top to bottom in
// columns, coloured by where each was found (in the log on this band, in the log elsewhere,
// only in the library). Hovering underlines a call; clicking it raises OnCallClicked. The
// search itself runs in PartialCallSearch; this control tells it whether it is visible, since
// only a visible list is searched in full.
class TCPartialSearch : public QWidget {
    Q_OBJECT

public:
    explicit TCPartialSearch(PartialCallSearch& search, QWidget* parent = nullptr);
    ~TCPartialSearch() override;

    QColor InLogColor = Qt::red;         // class 1
    QColor InLog2BandColor = Qt::blue;   // class 2
    QColor InLibColor = Qt::black;       // class 3
    QColor InLogWWLColor = Qt::magenta;  // kept for the window's settings; not drawn
    QColor InLibWWLColor = Qt::black;    // kept for the window's settings; not drawn

    // Where each call of the current result list goes on a control of this size.
    std::vector<TPartialCall> Layout() const;
    // The calls drawn now, with their rectangles.
    const std::vector<TPartialCall>& HitBoxes() const { return hitBoxes_; }
    const TPartialCall* Hovered() const;

signals:
    void OnCallClicked(const QString& call);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor ColourOf(int entryClass) const;
    void SetHovered(std::optional<std::size_t> index);
    void RefreshLayout();

    PartialCallSearch& search_;
    std::vector<TPartialCall> hitBoxes_;
    std::optional<std::size_t> hovered_;
};

}  // namespace orvanto
