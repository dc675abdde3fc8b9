/*
 * Shows up to kMaxLabels candidate locators as a row of clickable labels that the constructor
 * builds once and every later call reuses. SetEntries splits each "locator=source" entry, fills
 * the labels from the left and hides the rest. The widget filters the labels' own events to
 * underline a label under the mouse and to emit Clicked with its text on a left-button release.
 * count_ holds how many labels the last SetEntries filled, and LocatorAt reads only below it.
 */
#include "log/ui/CandidateLocators.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace orvanto {

namespace {

// The names are matched exactly and case-sensitively; any other source, and an entry without '=',
// gives black.
QColor SourceColor(QStringView source) {
    if (source == u"LOG") {
        return Qt::red;
    }
    if (source == u"LOGB") {
        return Qt::blue;
    }
    return Qt::black;
}

// The label's font is copied, changed and set back, because a font is set by value.
void SetUnderline(QLabel* label, bool on) {
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

}  // namespace

TCandidateLocators::TCandidateLocators(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The stretch before the labels pushes them to the right edge.
    layout->addStretch(1);
    for (int i = 0; i < kMaxLabels; ++i) {
        auto* label = new QLabel(this);
        label->setCursor(Qt::PointingHandCursor);
        // Each label's events pass through eventFilter below.
        label->installEventFilter(this);
        label->hide();
        layout->addWidget(label);
        labels_.append(label);
    }
}

void TCandidateLocators::SetEntries(const QStringList& entries) {
    count_ = 0;
    for (const QString& entry : entries) {
        // Entries after the tenth are dropped, so count_ never exceeds kMaxLabels.
        if (count_ == kMaxLabels) {
            break;
        }
        // Only the first '=' splits: "JN75=LOG" shows JN75 in red, and an entry without '=' is
        // shown whole in black.
        const qsizetype eq = entry.indexOf(u'=');
        QLabel* label = labels_[count_++];
        label->setText(eq < 0 ? entry : entry.left(eq));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         SourceColor(eq < 0 ? QStringView() : QStringView(entry).mid(eq + 1)));
        label->setPalette(palette);
        // A reused label may still be underlined from a hover before it was refilled.
        SetUnderline(label, false);
        label->show();
    }
    for (int i = count_; i < kMaxLabels; ++i) {
        labels_[i]->hide();
    }
}

QString TCandidateLocators::LocatorAt(int i) const {
    // Labels from count_ on are hidden but keep their old text, so those indexes give an empty
    // string instead.
    return i >= 0 && i < count_ ? labels_[i]->text() : QString();
}

QLabel* TCandidateLocators::LabelAt(int i) const {
    return i >= 0 && i < kMaxLabels ? labels_[i] : nullptr;
}

bool TCandidateLocators::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Events of objects other than the labels go straight to the base filter.
    if (label == nullptr || !labels_.contains(label)) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::Enter:
            SetUnderline(label, true);
            break;
        case QEvent::Leave:
            SetUnderline(label, false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                emit Clicked(label->text());
            }
            break;
        default:
            break;
    }
    // Every event is passed on to the base class, so the labels still receive it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvanto
