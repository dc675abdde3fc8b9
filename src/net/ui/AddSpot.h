#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;

namespace orvanto {

// The announce dialog: a spot for the cluster, or a sked for the other stations. Enter or space
// in the frequency and call fields moves on, Enter in the remarks is OK, Esc cancels.
class T_AddSpot : public QDialog {
    Q_OBJECT
public:
    explicit T_AddSpot(QWidget* parent = nullptr);

    // "Announce packet spot" for a station heard on kHz (written with 7 significant digits).
    void PrepareSpot(double kHz, const QString& call);
    // "Announce sked": the list of frequencies (two decimals) with the text chosen last time;
    // the caret at the end of the remarks.
    void PrepareSked(const QList<double>& frequenciesKHz, const QString& call,
                     const QString& remarks);
    bool SkedMode() const { return skedMode_; }

    // After OK: "DX " + frequency + " " + call + " " + remarks for a spot, frequency + " " +
    // call + " " + remarks for a sked.
    QString ResultText() const;

    QLineEdit* Frequency() const { return frequency_; }
    QComboBox* FrequencyList() const { return frequencyList_; }
    QLineEdit* Callsign() const { return callsign_; }
    QLineEdit* Remarks() const { return remarks_; }

    void accept() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FrequencyText() const;

    QLineEdit* frequency_;
    QComboBox* frequencyList_;
    QLineEdit* callsign_;
    QLineEdit* remarks_;
    QString lastSkedFrequency_;
    bool skedMode_ = false;
};

}  // namespace orvanto
