#pragma once

#include <QString>
#include <QStringList>

namespace orvanto {

class Settings;

// The operator's choice of transceiver as the options' CAT page holds it: the manufacturer, model
// and baud-rate lists with their selections, the poll interval and the CAT address. The lists
// come from the radio catalogue; choosing a manufacturer or a model refills the lists that depend
// on it. The window shows this state and forwards clicks; the labels are built here.
class RadioChoice {
public:
    // The query-interval field: 100 ... 10000 ms in steps of 100, 500 at design.
    static constexpr int kMinQueryInterval = 100;
    static constexpr int kMaxQueryInterval = 10000;
    static constexpr int kQueryIntervalStep = 100;
    static constexpr int kDesignQueryInterval = 500;
    // The CAT address of a fresh run (a CI-V address in hex).
    static QString DesignAddress();

    // The texts of the port setup's four "RIG settings" labels.
    struct PortSetupLabels {
        QString manufacturer;
        QString model;
        QString baudRate;
        QString queryInterval;
        friend bool operator==(const PortSetupLabels&, const PortSetupLabels&) = default;
    };

    // Every manufacturer of the catalogue, the models of all of them, nothing selected.
    RadioChoice();

    const QStringList& Manufacturers() const { return manufacturers_; }
    const QStringList& Models() const { return models_; }
    const QStringList& BaudRates() const { return baudRates_; }
    // Positions in the lists; -1 when nothing is selected.
    int ManufacturerIndex() const { return manufacturer_; }
    int ModelIndex() const { return model_; }
    int BaudRateIndex() const { return baudRate_; }
    // The selected entries; empty when nothing is selected.
    QString Manufacturer() const;
    QString Model() const;
    QString BaudRate() const;

    // The operator's clicks; a position outside the list is ignored.
    // A manufacturer: its models, the first selected, which is then chosen as a model.
    void ClickManufacturer(int index);
    // A model: its baud rates with its default selected, and its default query interval.
    void ClickModel(int index);
    void ClickBaudRate(int index);

    int QueryInterval() const { return queryInterval_; }
    // Held inside the field's range.
    void SetQueryInterval(int ms);

    // "ICOM-Custom": the CI-V address in hex; "NET rigctl": the rig daemon's host:port. Read for
    // no other model.
    const QString& Address() const { return address_; }
    void SetAddress(const QString& address) { address_ = address; }
    // Why the address does not suit the selected model; empty when it does (or is not used).
    QString AddressProblem() const;

    // "Selected station: ICOM IC-706 @ 9600 bps".
    QString SelectedStationLabel() const;
    PortSetupLabels PortSetupLabelTexts() const;

    // [CAT]: each stored text selects the equal entry and refreshes the lists after it. False
    // when the stored manufacturer or model is not what the choice now holds as it stands (the
    // choice fell back, or the text differed in case).
    bool Load(const Settings& settings);
    // [CAT]: "NONE" for no manufacturer or model, "brCustom" for no baud rate.
    void Save(Settings& settings) const;

private:
    void ChooseModel();
    void FitAddressToModel();

    QStringList manufacturers_;
    QStringList models_;
    QStringList baudRates_;
    int manufacturer_ = -1;
    int model_ = -1;
    int baudRate_ = -1;
    int queryInterval_ = kDesignQueryInterval;
    QString address_ = DesignAddress();
};

}  // namespace orvanto
