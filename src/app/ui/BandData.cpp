/*
 * Builds one band's equipment frame from line edits, a hidden check box and two buttons, and moves
 * its values to and from a BandEquipment. Equipment and SetEquipment are the only paths between
 * the widgets and the record, and the defaults buttons go through them as well. Those buttons read
 * or write, for the band number given at construction, the file set by SetDefaultsFile; that path
 * must be set before either button is used, since both handlers open defaultsFile_ as it is at
 * click time. ShowContestFieldsOnly only hides and shows widgets, so hidden fields still carry
 * their values through Equipment.
 */
#include "app/ui/BandData.h"

#include "platform/IniFile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// The optional text is the field's starting value, as with TX power 1500 and oscillator 0; the
// object name is what NewLabel builds the label's name from.
QLineEdit* NewEdit(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

// The label's name is derived from its buddy's, e.g. a buddy named RX gives LabelRX, so the buddy
// must be named first; setBuddy ties the label to that edit for keyboard focus.
QLabel* NewLabel(QWidget* parent, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("Label") + buddy->objectName());
    label->setBuddy(buddy);
    return label;
}

}  // namespace

T_BandData::T_BandData(int band, QWidget* parent) : QFrame(parent), band_(band) {
    category_ = NewEdit(this, QStringLiteral("Category"));
    txPower_ = NewEdit(this, QStringLiteral("TXPower"), QStringLiteral("1500"));
    oscilatorFrequency_ = NewEdit(this, QStringLiteral("OscilatorFrequency"), QStringLiteral("0"));
    rx_ = NewEdit(this, QStringLiteral("RX"));
    tx_ = NewEdit(this, QStringLiteral("TX"));
    antennas_ = NewEdit(this, QStringLiteral("Antennas"));
    heightAboveGround_ = NewEdit(this, QStringLiteral("HeightAboveGround"));
    heightAboveSea_ = NewEdit(this, QStringLiteral("HeightAboveSea"));
    // Starts hidden, and only ShowContestFieldsOnly shows it, yet Equipment reads and SetEquipment
    // sets its state in every layout.
    kategorijaNovinci_ = new QCheckBox(QStringLiteral("Prijava v kategorijo novinci"), this);
    kategorijaNovinci_->setObjectName(QStringLiteral("KategorijaNovinci"));
    kategorijaNovinci_->hide();
    loadDefault_ = new QPushButton(QStringLiteral("Load default"), this);
    loadDefault_->setObjectName(QStringLiteral("LoadDefault"));
    storeDefault_ = new QPushButton(QStringLiteral("Set as default"), this);
    storeDefault_->setObjectName(QStringLiteral("StoreDefault"));

    auto* labelTXPower = NewLabel(this, QStringLiteral("TX power (W)"), txPower_);
    auto* labelRX = NewLabel(this, QStringLiteral("RX"), rx_);
    auto* labelTX = NewLabel(this, QStringLiteral("TX"), tx_);
    auto* labelAntennas = NewLabel(this, QStringLiteral("Antenna(s)"), antennas_);
    auto* labelHeightAboveGround =
        NewLabel(this, QStringLiteral("Antenna height above ground level (m)"), heightAboveGround_);
    auto* labelHeightAboveSea =
        NewLabel(this, QStringLiteral("Height above sea level (m)"), heightAboveSea_);
    // Each field is listed together with its label so ShowContestFieldsOnly hides both; the
    // category and oscillator fields are not listed and therefore stay visible.
    optionalFields_ = {txPower_,
                       labelTXPower,
                       rx_,
                       labelRX,
                       tx_,
                       labelTX,
                       antennas_,
                       labelAntennas,
                       heightAboveGround_,
                       labelHeightAboveGround,
                       heightAboveSea_,
                       labelHeightAboveSea};

    auto* layout = new QVBoxLayout(this);
    auto* first = new QHBoxLayout;
    first->addWidget(NewLabel(this, QStringLiteral("Category"), category_));
    // Stretch factor 1 gives the category edit the spare width, including the room freed when the
    // power field and its label are hidden.
    first->addWidget(category_, 1);
    first->addWidget(labelTXPower);
    first->addWidget(txPower_);
    first->addSpacing(5);
    first->addWidget(
        NewLabel(this, QStringLiteral("Transverter osc. freq. (KHz)"), oscilatorFrequency_));
    first->addWidget(oscilatorFrequency_);
    layout->addLayout(first);

    auto* radios = new QHBoxLayout;
    radios->addWidget(labelRX);
    radios->addWidget(rx_, 1);
    radios->addWidget(labelTX);
    radios->addWidget(tx_, 1);
    layout->addLayout(radios);

    auto* antennas = new QHBoxLayout;
    antennas->addWidget(labelAntennas);
    antennas->addWidget(antennas_, 1);
    layout->addLayout(antennas);

    auto* heights = new QHBoxLayout;
    heights->addWidget(labelHeightAboveGround);
    heights->addWidget(heightAboveGround_);
    heights->addWidget(labelHeightAboveSea);
    heights->addWidget(heightAboveSea_);
    layout->addLayout(heights);

    layout->addWidget(kategorijaNovinci_);
    // The stretch keeps the buttons at the bottom of the frame whatever its height.
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(loadDefault_);
    buttons->addWidget(storeDefault_);
    layout->addLayout(buttons);

    connect(loadDefault_, &QPushButton::clicked, this, &T_BandData::LoadDefaultClick);
    connect(storeDefault_, &QPushButton::clicked, this, &T_BandData::StoreDefaultClick);
}

BandEquipment T_BandData::Equipment() const {
    BandEquipment e;
    e.Category = category_->text();
    e.TXPower = txPower_->text();
    e.OscilatorFrequency = oscilatorFrequency_->text();
    e.RX = rx_->text();
    e.TX = tx_->text();
    e.Antennas = antennas_->text();
    e.HeightAboveGround = heightAboveGround_->text();
    e.HeightAboveSea = heightAboveSea_->text();
    e.KategorijaNovinci = kategorijaNovinci_->isChecked();
    return e;
}

void T_BandData::SetEquipment(const BandEquipment& e) {
    category_->setText(e.Category);
    txPower_->setText(e.TXPower);
    oscilatorFrequency_->setText(e.OscilatorFrequency);
    rx_->setText(e.RX);
    tx_->setText(e.TX);
    antennas_->setText(e.Antennas);
    heightAboveGround_->setText(e.HeightAboveGround);
    heightAboveSea_->setText(e.HeightAboveSea);
    kategorijaNovinci_->setChecked(e.KategorijaNovinci);
}

void T_BandData::FocusOscilatorFrequency() {
    // Focus is set first and the text selected after it, so the next keystroke replaces the whole
    // value.
    oscilatorFrequency_->setFocus(Qt::OtherFocusReason);
    oscilatorFrequency_->selectAll();
}

void T_BandData::ShowContestFieldsOnly() {
    for (QWidget* field : optionalFields_) {
        field->hide();
    }
    kategorijaNovinci_->show();
}

// The read fills a copy of the frame's current values for band_, and only then is the whole copy
// shown, so fields the read does not set keep what was on screen.
void T_BandData::LoadDefaultClick() {
    const IniFile defaults(defaultsFile_);
    BandEquipment e = Equipment();
    ReadBandEquipment(defaults, band_, e, false);
    SetEquipment(e);
}

void T_BandData::StoreDefaultClick() {
    IniFile defaults(defaultsFile_);
    // The write is grouped in an IniFile batch that lives for the rest of the method, and only
    // Finish reports whether it succeeded; a failure is passed on through DefaultsWriteFailed,
    // leaving the message to the owner.
    IniFile::Batch batch(defaults);
    WriteBandEquipment(defaults, band_, Equipment(), false);
    if (!batch.Finish()) {
        emit DefaultsWriteFailed(QStringLiteral("Cannot write %1").arg(defaultsFile_));
    }
}

}  // namespace orvanto
