/*
 * Shows a splash window of fixed size, centred on the primary screen, with a title, the version
 * label and a gauge of the given number of steps. The caller calls Advance once per step. Each
 * call moves the gauge by one and lets pending non-input events run, so the window repaints while
 * startup is still running.
 */
#include "app/ui/Uvod.h"

#include "app/ProgramIdentification.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace orvanto {

T_Uvod::T_Uvod(int steps, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Uvod"));
    setFixedSize(400, 199);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Orvanto"), this);
    QFont big = title->font();
    big.setPointSize(28);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    verzija_ = new QLabel(VersionLabelText(), this);
    verzija_->setObjectName(QStringLiteral("Verzija"));
    verzija_->setAlignment(Qt::AlignCenter);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    // With steps 5, five Advance calls fill the gauge; QProgressBar ignores any later value above
    // its maximum.
    progress_->setRange(0, steps);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    layout->addWidget(title, 1);
    layout->addWidget(verzija_);
    layout->addWidget(progress_);
    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void T_Uvod::Advance() {
    progress_->setValue(progress_->value() + 1);
    // User input is left queued, so clicks and keys during startup are not acted on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace orvanto
