#pragma once

#include "log/ContestHeader.h"

#include <QFrame>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanto {

// The equipment frame of one band in the user-information dialog: category, power,
// transverter oscillator, radios, antennas and heights, with buttons that load the band's
// equipment from the defaults file or store it there.
class T_BandData : public QFrame {
    Q_OBJECT

public:
    explicit T_BandData(int band, QWidget* parent = nullptr);

    int BandNumber() const { return band_; }

    // The frame's fields; the band switch is not part of the frame and stays false.
    BandEquipment Equipment() const;
    void SetEquipment(const BandEquipment& equipment);

    void SetDefaultsFile(const QString& path) { defaultsFile_ = path; }

    // Puts the caret into the oscillator frequency with its text selected, for a correction.
    void FocusOscilatorFrequency();

    // The contest's own layout: only the category, the oscillator frequency and the novice
    // entry are shown, the category widened over the hidden power field.
    void ShowContestFieldsOnly();

signals:
    // The defaults file could not be written.
    void DefaultsWriteFailed(const QString& message);

private:
    void LoadDefaultClick();
    void StoreDefaultClick();

    int band_;
    QString defaultsFile_;

    QLineEdit* category_;
    QLineEdit* txPower_;
    QLineEdit* oscilatorFrequency_;
    QLineEdit* rx_;
    QLineEdit* tx_;
    QLineEdit* antennas_;
    QLineEdit* heightAboveGround_;
    QLineEdit* heightAboveSea_;
    QCheckBox* kategorijaNovinci_;
    QPushButton* loadDefault_;
    QPushButton* storeDefault_;
    // The fields hidden in the contest's layout, each with its label.
    std::vector<QWidget*> optionalFields_;
};

}  // namespace orvanto
