/*
 * Shows the team's reported frequencies as a column of labels on a coloured panel. Each report or
 * option change goes into the FrequencyList or the style fields, and ShowEntries then rebuilds the
 * labels from the list's entries.
 */
#include "app/ui/Frequencies.h"

#include "log/Bands.h"
#include "log/ui/StoredColor.h"
#include "platform/Settings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvanto {

namespace {

constexpr int kLabelLeft = 3;
// The default background, passed through StoredColor like the stored colour settings.
constexpr int kDarkGreen = 32768;

}  // namespace

T_Frequencies::T_Frequencies(QWidget* parent) : QWidget(parent), panel_(new QWidget(this)) {
    setWindowTitle(QStringLiteral("Frequencies over network"));
    panel_->setObjectName(QStringLiteral("Panel"));
    panel_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    SetBackgroundColor(StoredColor(kDarkGreen));
    resize(200, 150);
}

void T_Frequencies::SetClock(FrequencyList::Clock utcNow) {
    const int maxAge = list_.MaxAgeMinutes();
    // Only the age limit is copied to the new list; earlier reports are not carried over.
    list_ = FrequencyList(std::move(utcNow));
    list_.SetMaxAgeMinutes(maxAge);
    ShowEntries();
}

void T_Frequencies::ApplyOptions(Settings& settings) {
    SetFontSize(settings.Integer(setting::FrequencyOverNetworkFontSize));
    SetFontColor(StoredColor(settings.Integer(setting::FrequencyOverNetworkFontColor)));
    SetBackgroundColor(StoredColor(settings.Integer(setting::FrequencyOverNetworkBackGroundColor)));
    SetMaxRefreshMinutes(settings.Integer(setting::FrequencyOverNetworkMaxRefreshTime));
}

void T_Frequencies::SetFontSize(int points) {
    fontSize_ = points;
    ShowEntries();
}

void T_Frequencies::SetFontColor(const QColor& color) {
    fontColor_ = color;
    ShowEntries();
}

void T_Frequencies::SetBackgroundColor(const QColor& color) {
    // The panel fills its background (autoFillBackground) with the palette's Window role, so no
    // label needs redrawing.
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, color);
    panel_->setPalette(palette);
}

void T_Frequencies::SetMaxRefreshMinutes(int minutes) {
    // Only the list takes the new limit; the labels change at the next report or style change.
    list_.SetMaxAgeMinutes(minutes);
}

void T_Frequencies::ReportFrequency(int band, const QString& id, double kHz) {
    list_.Report(band, id, kHz);
    ShowEntries();
}

void T_Frequencies::ApplyLabelStyle(QLabel* label) const {
    QFont font = label->font();
    font.setPointSize(fontSize_);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fontColor_);
    label->setPalette(palette);
}

void T_Frequencies::ShowEntries() {
    const std::vector<TFrequency>& entries = list_.Entries();
    // Labels are reused: extras are deleted from the end and missing ones are added. A child added
    // to a parent that is already shown stays hidden without show().
    while (labels_.size() > entries.size()) {
        delete labels_.back();
        labels_.pop_back();
    }
    while (labels_.size() < entries.size()) {
        auto* label = new QLabel(panel_);
        labels_.push_back(label);
        label->show();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QLabel* label = labels_[i];
        ApplyLabelStyle(label);
        label->setText(FrequencyText(entries[i].frequency));
        label->setToolTip(entries[i].id);
        label->adjustSize();
        // Lines stack by each label's own height: with labels 20 pixels high, the third entry sits
        // at y = 40.
        label->move(kLabelLeft, static_cast<int>(i) * label->height());
    }
}

}  // namespace orvanto
