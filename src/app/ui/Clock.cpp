/*
 * Shows the QSO number and the time as a bitmap, redrawn whenever the texts, the window size or a
 * menu item changes, and stretched over the whole widget in paintEvent. The two checkable actions
 * are both the stored state that ReadSettings and WriteSettings use and the widget's pop-up menu,
 * since they are added to the widget and the menu policy is ActionsContextMenu. Toggling either
 * item redraws and emits LinesChanged.
 */
#include "app/ui/Clock.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orvanto {

namespace {

constexpr int kMargin = 5;

// Items start checked, so both lines show until settings or the menu switch one off.
QAction* NewItem(QWidget* owner, const QString& text) {
    auto* item = new QAction(text, owner);
    item->setCheckable(true);
    item->setChecked(true);
    owner->addAction(item);
    return item;
}

}  // namespace

T_Clock::T_Clock(QWidget* parent)
    : QWidget(parent),
      showQSONumber_(NewItem(this, QStringLiteral("Show QSO number"))),
      showTime_(NewItem(this, QStringLiteral("Show time"))) {
    setWindowTitle(QStringLiteral("Clock"));
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setMinimumSize(20, 10);
    resize(160, 60);
    // Both items share one handler: redraw first, then tell the owner the lines changed.
    for (QAction* item : {showQSONumber_, showTime_}) {
        connect(item, &QAction::toggled, this, [this] {
            Redraw();
            emit LinesChanged();
        });
    }
}

bool T_Clock::ShowQSONumber() const {
    return showQSONumber_->isChecked();
}

bool T_Clock::ShowTime() const {
    return showTime_->isChecked();
}

void T_Clock::SetShowQSONumber(bool on) {
    showQSONumber_->setChecked(on);
}

void T_Clock::SetShowTime(bool on) {
    showTime_->setChecked(on);
}

void T_Clock::ReadSettings(Settings& settings) {
    SetShowQSONumber(settings.Boolean(setting::ClockShowQSONumber));
    SetShowTime(settings.Boolean(setting::ClockShowTime));
}

void T_Clock::WriteSettings(Settings& settings) const {
    // Both settings are written inside one IniFile batch, which lasts until the method returns.
    IniFile::Batch batch(settings.File());
    settings.SetBoolean(setting::ClockShowTime, ShowTime());
    settings.SetBoolean(setting::ClockShowQSONumber, ShowQSONumber());
}

void T_Clock::SetLines(const QString& numberText, const QString& timeText) {
    numberText_ = numberText;
    timeText_ = timeText;
    Redraw();
}

void T_Clock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

// The text is drawn once at the window's height and the picture stretched to fit, so it fills
// the window whatever its proportions.
void T_Clock::Redraw() {
    QFont font(QStringLiteral("Arial"));
    // The font's pixel size is the window height, at least 1 so a window of zero height still gets
    // a valid font.
    font.setPixelSize(std::max(1, height()));
    const QFontMetrics metrics(font);

    QStringList lines;
    if (ShowQSONumber()) {
        lines << numberText_;
    }
    if (ShowTime()) {
        lines << timeText_;
    }
    if (!lines.isEmpty()) {
        int width = 0;
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        const QSize size(width + kMargin, lines.size() * metrics.height() + kMargin);
        if (picture_.size() != size) {
            picture_ = QImage(size, QImage::Format_RGB32);
        }
    } else if (picture_.isNull()) {
        picture_ = QImage(QSize(kMargin, kMargin), QImage::Format_RGB32);
    }

    picture_.fill(palette().color(QPalette::Window));
    QPainter painter(&picture_);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The second line starts halfway down: with a picture height of 145 it is drawn from y 72,
        // just below the first line's 70 pixels.
        const int top = i == 0 ? 1 : picture_.height() / 2;
        painter.drawText(QPoint(1, top + metrics.ascent()), lines[i]);
    }
    update();
}

void T_Clock::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into rect() scales the picture to the whole widget, with smooth scaling, whatever
    // the window's proportions.
    painter.drawImage(rect(), picture_);
}

}  // namespace orvanto
