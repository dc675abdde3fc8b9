/*
 * Draws the band map in a child paint box from state that Refresh precomputes. That state is the
 * scale geometry for the box's height and marker, the colours from the settings, and the spot
 * labels laid out from the spots sorted by their offset from the marker. Refresh runs on
 * construction, on each BandMapChanged from the spot tables, on SetMarker and when the paint box
 * is resized; painting only reads the cached items. A double click on a cached label emits
 * SpotChosen.
 */
#include "net/ui/BandMap.h"

#include "log/Bands.h"
#include "net/SpotTables.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// The x of the vertical scale line; the ticks, the marker arrow and each label's leader line end
// on it.
constexpr int kScaleX = 70;
// Tick numbers are right-aligned in a box running from x 0 to this x.
constexpr int kNumberRight = 50;
constexpr int kLabelFontSize = 11;

// Colours are stored as integers 0x00BBGGRR.
QColor ColourSetting(const Settings& settings, const SettingDef& def) {
    const int value = settings.Integer(def);
    // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont LabelFont(const QFont& base) {
    QFont font = base;
    font.setPointSize(kLabelFontSize);
    return font;
}

}  // namespace

// The paint box: draws what its band map laid out, and reports double clicks.
class T_BandMap::PaintBoxWidget : public QWidget {
public:
    explicit PaintBoxWidget(T_BandMap& map) : QWidget(&map), map_(map) {
        setMouseTracking(true);
        setMinimumSize(120, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override { map_.Paint(*this); }
    // The layout depends on the box's height, so a resize lays the spots out again.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        map_.Refresh();
    }
    void mouseMoveEvent(QMouseEvent* event) override { last_ = event->position().toPoint(); }
    void mousePressEvent(QMouseEvent* event) override { last_ = event->position().toPoint(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        last_ = event->position().toPoint();
        map_.DoubleClicked(last_);
    }

private:
    T_BandMap& map_;
    QPoint last_;
};

T_BandMap::T_BandMap(SpotTables& spots, const Settings& settings, QWidget* parent)
    : QWidget(parent), spots_(spots), settings_(settings) {
    setWindowTitle(QStringLiteral("Band Map"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QWidget(this);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    frequencyLabel_ = new QLabel(FrequencyText(0), panel);
    panelLayout->addWidget(frequencyLabel_);
    panelLayout->addStretch();
    layout->addWidget(panel);
    paintBox_ = new PaintBoxWidget(*this);
    layout->addWidget(paintBox_, 1);

    // Both heights are measured before the first Refresh because Layout takes them; nothing here
    // measures them again if the font changes.
    textHeight_ = QFontMetrics(paintBox_->font()).height();
    labelHeight_ = QFontMetrics(LabelFont(paintBox_->font())).height();
    connect(&spots_, &SpotTables::BandMapChanged, this, &T_BandMap::Refresh);
    Refresh();
}

T_BandMap::~T_BandMap() = default;

QWidget* T_BandMap::PaintBox() const {
    return paintBox_;
}

void T_BandMap::SetMarker(double kHz) {
    marker_ = kHz;
    frequencyLabel_->setText(FrequencyText(kHz));
    Refresh();
}

void T_BandMap::Refresh() {
    geometry_ = Geometry(paintBox_->height(), marker_);
    scale_ = ColourSetting(settings_, setting::ScaleColor);
    background_ = ColourSetting(settings_, setting::BackGroundColor);
    markerColor_ = ColourSetting(settings_, setting::MarkerColor);
    newStation_ = ColourSetting(settings_, setting::NewStationColor);
    dupe_ = ColourSetting(settings_, setting::DupeColor);
    const QFontMetrics labelMetrics(LabelFont(paintBox_->font()));
    // The width measure uses the 11-point label font, the same one Paint draws the labels with.
    items_ = Layout(
        spots_.SortedByOffset(marker_), marker_, geometry_, textHeight_, labelHeight_,
        [&labelMetrics](const QString& text) { return labelMetrics.horizontalAdvance(text); });
    paintBox_->update();
}

void T_BandMap::Paint(QWidget& box) const {
    QPainter painter(&box);
    const int height = box.height();
    painter.fillRect(box.rect(), background_);

    painter.setFont(LabelFont(box.font()));
    painter.setPen(QPen(scale_, 1));
    painter.drawLine(kScaleX, 0, kScaleX, height);

    // The marker always sits at the box's vertical middle. With a height of 200 the arrow runs
    // from (70,100) to (55,85), (60,100) and (55,115), then back to the scale.
    const int m = height / 2;
    painter.setPen(QPen(markerColor_, 3));
    const QPoint arrow[] = {{kScaleX, m}, {55, m - 15}, {60, m}, {55, m + 15}, {kScaleX, m}};
    painter.drawPolyline(arrow, 5);

    painter.setPen(QPen(scale_, 1));
    for (const ScaleTick& tick : Ticks(geometry_)) {
        painter.drawLine(tick.x1, tick.y, kScaleX, tick.y);
        if (tick.numbered) {
            const QRect numberBox(0, tick.y - textHeight_ / 2, kNumberRight, textHeight_);
            painter.drawText(numberBox, Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(tick.kHz));
        }
    }

    for (const TCall& item : items_) {
        // A duplicate gets the duplicate colour even when it is also a multiplier; the multiplier
        // colour is a fixed yellow, not a setting.
        const QColor colour = item.Dupe         ? dupe_
                              : item.Multiplier ? QColor(Qt::yellow)
                                                : newStation_;
        painter.setPen(colour);
        painter.drawText(
            QRect(item.Left, item.Top, item.Right - item.Left + 1, item.Bottom - item.Top),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.Text);
        // The leader runs from the label's left edge at LabelY to the scale at ScaleY, linking
        // each label with its frequency's point on the scale.
        painter.drawLine(item.Left, item.LabelY, kScaleX, item.ScaleY);
    }
}

void T_BandMap::DoubleClicked(QPoint position) {
    // The first item in layout order that contains the point wins; a click outside every label
    // emits nothing.
    for (const TCall& item : items_) {
        if (item.Contains(position.x(), position.y())) {
            emit SpotChosen(item.Call, item.Frequency, BandOfFrequency(item.Frequency).modeHint);
            return;
        }
    }
}

}  // namespace orvanto
