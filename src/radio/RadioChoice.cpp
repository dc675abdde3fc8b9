#include "radio/RadioChoice.h"

#include "platform/Settings.h"
#include "radio/CATFunctions.h"
#include "radio/IC.h"
#include "radio/Rigctld.h"

#include <algorithm>

namespace orvanto {

namespace {

const QString kNone = QStringLiteral("NONE");
const QString kCustomRate = QStringLiteral("brCustom");
const QString kIcomCustom = TIC::kCustomModelName;
const QString kRigDaemon = TRigctld::kModelName;
constexpr uint kMaxTcpPort = 65535;

// Stored texts select their entry whatever their case (a hand-edited "icom" still finds ICOM).
int IndexOf(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString EntryAt(const QStringList& list, int index) {
    return index >= 0 && index < list.size() ? list[index] : QString();
}

bool IsCivAddress(const QString& text) {
    return ParseCivAddress(text).has_value();
}

// "host:port" or a bare host (the link adds the daemon's usual port).
bool IsHostAndPort(const QString& text) {
    const QString address = text.trimmed();
    const qsizetype colon = address.lastIndexOf(u':');
    const QString host = colon < 0 ? address : address.left(colon);
    if (host.isEmpty() || host.contains(u' ')) {
        return false;
    }
    if (colon < 0) {
        return true;
    }
    bool ok = false;
    const uint port = address.mid(colon + 1).toUInt(&ok, 10);
    return ok && port >= 1 && port <= kMaxTcpPort;
}

}  // namespace

QString RadioChoice::DesignAddress() {
    return QStringLiteral("4");
}

RadioChoice::RadioChoice() : manufacturers_(orvanto::Manufacturers()), models_(AllModels()) {}

QString RadioChoice::Manufacturer() const {
    return EntryAt(manufacturers_, manufacturer_);
}

QString RadioChoice::Model() const {
    return EntryAt(models_, model_);
}

QString RadioChoice::BaudRate() const {
    return EntryAt(baudRates_, baudRate_);
}

void RadioChoice::ClickManufacturer(int index) {
    if (index < 0 || index >= manufacturers_.size()) {
        return;
    }
    manufacturer_ = index;
    models_ = ModelsOf(manufacturers_[index]);
    model_ = models_.isEmpty() ? -1 : 0;
    ChooseModel();
}

void RadioChoice::ClickModel(int index) {
    if (index < 0 || index >= models_.size()) {
        return;
    }
    model_ = index;
    ChooseModel();
}

void RadioChoice::ClickBaudRate(int index) {
    if (index >= 0 && index < baudRates_.size()) {
        baudRate_ = index;
    }
}

void RadioChoice::ChooseModel() {
    if (model_ < 0) {
        baudRates_.clear();
        baudRate_ = -1;
        return;
    }
    const QString model = models_[model_];
    baudRates_ = ModelBaudRates(model);
    // "NONE" has no rates: its default "Custom" selects nothing.
    baudRate_ = static_cast<int>(baudRates_.indexOf(ModelDefaultBaudRate(model)));
    SetQueryInterval(ModelQueryInterval(model));
    FitAddressToModel();
}

// "NONE" polls at 0 ms, which the field cannot show: it holds its lowest value then.
void RadioChoice::SetQueryInterval(int ms) {
    queryInterval_ = std::clamp(ms, kMinQueryInterval, kMaxQueryInterval);
}

// The address is not stored, so each run starts with the CI-V design value; a model that reads
// it gets its own default when the field holds something that cannot be meant for it.
void RadioChoice::FitAddressToModel() {
    const QString model = Model();
    if (model == kIcomCustom && !IsCivAddress(address_)) {
        address_ = DesignAddress();
    } else if (model == kRigDaemon && !address_.contains(u':')) {
        address_ = TRigctld::kDefaultAddress;
    }
}

QString RadioChoice::AddressProblem() const {
    const QString model = Model();
    if (model == kIcomCustom && !IsCivAddress(address_)) {
        return QStringLiteral("The CI-V address is a hex number from 00 to FF.");
    }
    if (model == kRigDaemon && !IsHostAndPort(address_)) {
        return QStringLiteral(
            "The rig daemon's address is host:port, the port a number from 1 to 65535.");
    }
    return {};
}

QString RadioChoice::SelectedStationLabel() const {
    QString text = QStringLiteral("Selected station: ") + Manufacturer();
    if (model_ >= 0) {
        text += u' ' + Model();
    }
    if (baudRate_ >= 0) {
        text += QStringLiteral(" @ ") + BaudRate() + QStringLiteral(" bps");
    }
    return text;
}

RadioChoice::PortSetupLabels RadioChoice::PortSetupLabelTexts() const {
    PortSetupLabels labels;
    labels.manufacturer = QStringLiteral("Manufacturer: ") + Manufacturer();
    labels.model = QStringLiteral("Model: ") + Model();
    labels.baudRate = QStringLiteral("BaudRate:");
    if (baudRate_ >= 0) {
        labels.baudRate += BaudRate() + QStringLiteral(" bps");
    }
    labels.queryInterval = QStringLiteral("Query interval: ") + QString::number(queryInterval_) +
                           QStringLiteral(" ms");
    return labels;
}

// A manufacturer or model that the catalogue does not list (a file from another version, or
// edited by hand) would leave the lists after it empty: the choice falls back to "NONE" then.
// A stored rate the model does not accept leaves the model's default rate selected.
bool RadioChoice::Load(const Settings& settings) {
    const QString storedManufacturer = settings.Text(setting::Manufacturer);
    const QString storedModel = settings.Text(setting::ModelType);
    int manufacturer = IndexOf(manufacturers_, storedManufacturer);
    if (manufacturer < 0) {
        manufacturer = IndexOf(manufacturers_, kNone);
    }
    ClickManufacturer(manufacturer);
    int model = IndexOf(models_, storedModel);
    if (model < 0) {
        ClickManufacturer(IndexOf(manufacturers_, kNone));
        model = IndexOf(models_, kNone);
    }
    ClickModel(model);
    ClickBaudRate(IndexOf(baudRates_, settings.Text(setting::BaudRate)));
    return Manufacturer() == storedManufacturer && Model() == storedModel;
}

void RadioChoice::Save(Settings& settings) const {
    settings.SetText(setting::Manufacturer, manufacturer_ >= 0 ? Manufacturer() : kNone);
    settings.SetText(setting::ModelType, model_ >= 0 ? Model() : kNone);
    settings.SetText(setting::BaudRate, baudRate_ >= 0 ? BaudRate() : kCustomRate);
}

}  // namespace orvanto
