/*
 * Builds the multiplier window: a paint box filling the widget, a pop-up menu of three checkable
 * actions, and the arithmetic that places the CW and SSB grids. Toggling any action repaints the
 * box and makes layouts ask for the size hint again. Each paint refreshes the own exchange from
 * its source, reads the worked numbers through query_, then draws both grids where CWPlace and
 * SSBPlace put them for the current menu state and the cell size of font_. A read failure empties
 * the grids and is reported through StatusText once per distinct message.
 */
#include "reference/ui/MultiplierWindow.h"

#include "db/DbError.h"
#include "reference/ui/PaintBox.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanto {

namespace {

constexpr int kGridSide = 10;      // numbers per row and rows per grid
constexpr int kNumberIndent = 5;   // from the grid's left to its first column
constexpr int kNumbersTop = 15;    // from the title's top to the first row
constexpr int kGridSpacing = 15;   // between the CW grid and the SSB grid beside it
const QColor kWorked = Qt::red;
const QColor kNotWorked = QColor(128, 128, 128);

// "Courier New" 10 bold, or the system's fixed-pitch font where it is missing: the grid's
// columns line up only in a fixed pitch.
QFont GridFont() {
    QFont font(QStringLiteral("Courier New"), 10, QFont::Bold);
    // The requested family may be replaced by one that is not fixed-pitch when it is not
    // installed.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        font.setBold(true);
    }
    return font;
}

}  // namespace

T_MultiplierWindow::T_MultiplierWindow(TableEngine& engine, QWidget* parent)
    : QWidget(parent), query_(engine), font_(GridFont()) {
    setObjectName(QStringLiteral("Multiplier_window"));
    setWindowTitle(QStringLiteral("Multiplier window"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pb_ = new TPaintBox(this);
    pb_->setObjectName(QStringLiteral("PB"));
    // Painting happens in the box's paint event, so pb_->update() is what triggers a fresh read of
    // the log.
    pb_->OnPaint = [this](QPainter& painter) { Paint(painter); };
    layout->addWidget(pb_);

    popupMenu_ = new QMenu(this);
    const auto item = [this](const char* name, const QString& caption, bool checked) {
        QAction* action = popupMenu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(checked);
        // qOverload<> picks the argument-less update slot; the toggled state is dropped.
        connect(action, &QAction::toggled, pb_, qOverload<>(&QWidget::update));
        // The arrangement changes the size hint, so layouts must ask for it again.
        connect(action, &QAction::toggled, this, &QWidget::updateGeometry);
        return action;
    };
    ShowCWMultipliers1 = item("ShowCWMultipliers1", QStringLiteral("Show CW Multipliers"), true);
    ShowSSBMultipliers1 =
        item("ShowSSBMultipliers1", QStringLiteral("Show SSB Multipliers"), true);
    Horizontal1 = item("Horizontal1", QStringLiteral("Horizontal"), false);
    pb_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pb_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu_->popup(pb_->mapToGlobal(at)); });

    const QSize cell = Cell();
    // One row of ten cells under the title: with a 30 × 16 cell, 305 × 31 pixels.
    setMinimumSize(kGridSide * cell.width() + kNumberIndent, kNumbersTop + cell.height());
}

T_MultiplierWindow::~T_MultiplierWindow() = default;

void T_MultiplierWindow::SetTable(const QString& tableFile) {
    tableName_ = tableFile;
    // Clearing the last problem lets the new table's first error be reported even when its text
    // equals the previous one.
    worked_ = {};
    lastProblem_.clear();
    pb_->update();
}

void T_MultiplierWindow::Refresh() {
    pb_->update();
}

bool T_MultiplierWindow::ShowCW() const {
    return ShowCWMultipliers1->isChecked();
}

bool T_MultiplierWindow::ShowSSB() const {
    return ShowSSBMultipliers1->isChecked();
}

bool T_MultiplierWindow::Horizontal() const {
    return Horizontal1->isChecked();
}

QSize T_MultiplierWindow::Cell() const {
    const QFontMetrics metrics(font_);
    // Three digits wide, so two-digit numbers keep a gap between columns.
    return {metrics.horizontalAdvance(QStringLiteral("888")), metrics.height()};
}

T_MultiplierWindow::GridPlace T_MultiplierWindow::CWPlace() const {
    if (!ShowCW()) {
        return {};
    }
    // A shown CW grid is always the top-left one, its title at 0, 0.
    return {true, QPoint(kNumberIndent, kNumbersTop), 0, 0};
}

T_MultiplierWindow::GridPlace T_MultiplierWindow::SSBPlace() const {
    if (!ShowSSB()) {
        return {};
    }
    if (!ShowCW()) {
        // SSB alone takes the place the CW grid would have.
        return {true, QPoint(kNumberIndent, kNumbersTop), 0, 0};
    }
    const QSize cell = Cell();
    if (Horizontal()) {
        // With a 30-pixel cell, the SSB title starts at 315 and its numbers at 320.
        const int left = kGridSide * cell.width() + kGridSpacing;
        return {true, QPoint(left + kNumberIndent, kNumbersTop), 0, left};
    }
    // Below the CW grid, one empty line between; the numbers start a line under the title.
    const int titleTop = (kGridSide + 1) * cell.height() + kNumbersTop;
    return {true, QPoint(kNumberIndent, titleTop + cell.height()), titleTop, 0};
}

QSize T_MultiplierWindow::sizeHint() const {
    const QSize cell = Cell();
    QSize size = minimumSize();
    // Each shown grid reaches ten cells beyond its first number plus an indent on both axes; with
    // both grids hidden the minimum size is kept.
    for (const GridPlace& place : {CWPlace(), SSBPlace()}) {
        if (place.shown) {
            size = size.expandedTo(
                QSize(place.firstNumber.x() + kGridSide * cell.width() + kNumberIndent,
                      place.firstNumber.y() + kGridSide * cell.height() + kNumberIndent));
        }
    }
    return size;
}

void T_MultiplierWindow::Paint(QPainter& painter) {
    // Without a table not even the titles are drawn.
    if (tableName_.isEmpty()) {
        return;
    }
    if (ownExchangeSource_) {
        // Asked at every paint, so a changed contest header shows at the next repaint.
        ownExchange_ = ownExchangeSource_();
    }
    try {
        // Only DbError is caught here; any other exception leaves the paint.
        worked_ = ReadWorkedMultipliers(query_, tableName_, ownExchange_);
        lastProblem_.clear();
    } catch (const DbError& error) {
        worked_ = {};
        // Said once, not at every paint; after the paint, so the receiver may repaint freely.
        if (error.Message() != lastProblem_) {
            lastProblem_ = error.Message();
            // Queued so the signal is emitted after this paint returns; the message is captured by
            // value.
            QMetaObject::invokeMethod(
                this, [this, message = lastProblem_] { emit StatusText(message); },
                Qt::QueuedConnection);
        }
    }
    painter.setFont(font_);
    PaintGrid(painter, CWPlace(), QStringLiteral("CW Multipliers"), worked_.cw);
    PaintGrid(painter, SSBPlace(), QStringLiteral("SSB Multipliers"), worked_.ssb);
}

void T_MultiplierWindow::PaintGrid(QPainter& painter, const GridPlace& place,
                                   const QString& title, const std::set<int>& worked) const {
    if (!place.shown) {
        return;
    }
    const QSize cell = Cell();
    // The title uses the palette's text colour; each number then sets its own pen.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(place.left, place.titleTop, kGridSide * cell.width(), cell.height()),
                     Qt::AlignHCenter | Qt::AlignTop, title);
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            // Row-major from 00: row 4, column 7 is 47.
            const int number = row * kGridSide + column;
            painter.setPen(worked.contains(number) ? kWorked : kNotWorked);
            const QRect box(place.firstNumber + QPoint(column * cell.width(), row * cell.height()),
                            cell);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
        }
    }
}

}  // namespace orvanto
