/*
 * Shows the reverse bearing in one row: a caption and a bold label four points larger that takes
 * all the stretch. Each ShowLocator call replaces the label text with ReverseQtfText of the
 * entered and own locators.
 */
#include "reference/ui/ShortStatistics.h"

#include "reference/ReverseQtf.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orvanto {

T_ShortStatistics::T_ShortStatistics(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShortStatistics"));
    setWindowTitle(QStringLiteral("Short statistics"));
    auto* layout = new QHBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Reverse QTF:"), this);
    caption->setObjectName(QStringLiteral("LblCaptionReverseQTF"));
    lblReverseQTF_ = new QLabel(QStringLiteral("???"), this);
    lblReverseQTF_->setObjectName(QStringLiteral("LblReverseQTF"));
    QFont font = lblReverseQTF_->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    lblReverseQTF_->setFont(font);
    layout->addWidget(caption);
    layout->addWidget(lblReverseQTF_, 1);
}

void T_ShortStatistics::ShowLocator(const QString& entered, const QString& own) {
    lblReverseQTF_->setText(ReverseQtfText(entered, own));
}

}  // namespace orvanto
