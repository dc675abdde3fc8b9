// The options' tabs of the network subsystem: the station network, the DX cluster's buttons and
// node list, and the band map's colours and spot lifetimes.

#include "app/Program.h"
#include "app/ui/KavloColor.h"
#include "app/ui/Options.h"
#include "log/ui/StoredColor.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvanto {

namespace {

// Builds three pages of the options dialog and keeps the DX cluster node list that one of them
// edits. Most controls come from the AddCheck, AddText, AddSpin and AddColor helpers, which take
// the setting each control stands for. The frequency window's and the band map's look controls
// also write their setting on each change and emit a signal, so the open windows follow at once.
// The node list lives in the list widget and defaultCluster_ until SaveClusterOptions stores both
// through ClusterList, and LoadClusterOptions replaces them from the stored list.
// kNoDefaultCluster is shown when the default index names no entry.
const QString kNoDefaultCluster = QStringLiteral("No default cluster set!");
// A spot lives at most a day: its age is counted within one.
constexpr int kMaxLifetimeSeconds = 86400;

// The tables are re-read at least every ten minutes.
constexpr int kMaxRefreshTicks = 1200;

}  // namespace

// Builds the network page from a chat group, a frequency-window group and a hidden group. The page
// is made without a parent, so it belongs to whatever widget it is inserted into.
QWidget* T_Options::BuildNetworkTab() {
    auto* page = new QWidget;
    auto* chat = new QGroupBox(QStringLiteral("Network chat"), page);
    auto* chatLayout = new QGridLayout(chat);
    chatLayout->addWidget(
        AddCheck("CheckAutoIP", "Auto assign broadcast IP", setting::AutoAssignIP, chat), 0, 0);
    chatLayout->addWidget(AddText("EditBroadcast", setting::BroadcastIP, chat), 0, 1);
    checkAutoNickName_ =
        AddCheck("CheckAutoNickName", "Auto assign nickname", setting::AutoAssignNickName, chat);
    QLineEdit* nickname = AddText("EditNickname", setting::Nickname, chat);
    connect(checkAutoNickName_, &QCheckBox::clicked, this, [this, nickname](bool on) {
        if (on) {
            nickname->setText(program_.Entry().Band());
        }
    });
    chatLayout->addWidget(checkAutoNickName_, 1, 0);
    chatLayout->addWidget(nickname, 1, 1);
    chatLayout->addWidget(
        AddCheck("CheckMessageSound", "Sound on new message", setting::SoundOnNewMessage, chat), 2,
        0);

    auto* frequency = new QGroupBox(QStringLiteral("Frequency over network"), page);
    auto* frequencyLayout = new QFormLayout(frequency);
    frequencyLayout->addRow(AddCheck("CheckFrequencyOverNetworkSendFrequency",
                                     "Broadcast frequency", setting::BroadcastFrequency,
                                     frequency));
    QSpinBox* fontSize = AddSpin("EditFrequencyOverNetworkFontSize",
                                 setting::FrequencyOverNetworkFontSize, frequency);
    QSpinBox* refresh = AddSpin("EditFrequencyOverNetworkMaxRefreshTime",
                                setting::FrequencyOverNetworkMaxRefreshTime, frequency);
    TKavloColor* font = AddColor("ColorFrequencyOverNetworkFont",
                                 setting::FrequencyOverNetworkFontColor, frequency);
    TKavloColor* background = AddColor("ColorFrequencyOverNetworkBackground",
                                       setting::FrequencyOverNetworkBackGroundColor, frequency);
    frequencyLayout->addRow(QStringLiteral("Font size"), fontSize);
    frequencyLayout->addRow(QStringLiteral("Font color"), font);
    frequencyLayout->addRow(QStringLiteral("Background color"), background);
    frequencyLayout->addRow(QStringLiteral("Delete if not refreshed after (min)"), refresh);
    // The frequencies window follows at once: each change is written and announced.
    for (const SpinOption& option :
         {SpinOption{fontSize, &setting::FrequencyOverNetworkFontSize},
          SpinOption{refresh, &setting::FrequencyOverNetworkMaxRefreshTime}}) {
        // The option is captured by value: the initializer list that holds it is gone once the
        // loop ends, while the connection lives on.
        connect(option.spin, &QSpinBox::valueChanged, this, [this, option](int value) {
            program_.ProgramSettings().SetInteger(*option.setting, value);
            emit FrequenciesLookChanged();
        });
    }
    for (const ColorOption& option :
         {ColorOption{font, &setting::FrequencyOverNetworkFontColor},
          ColorOption{background, &setting::FrequencyOverNetworkBackGroundColor}}) {
        connect(option.panel, &TKavloColor::OnChange, this, [this, option](const QColor& color) {
            // A colour is stored as an integer through ColorToStored, in the same setting the
            // panel was built from.
            program_.ProgramSettings().SetInteger(*option.setting, ColorToStored(color));
            emit FrequenciesLookChanged();
        });
    }

    // The tables' refresh rate is kept but not offered.
    auto* hidden = new QGroupBox(page);
    auto* hiddenLayout = new QFormLayout(hidden);
    // The spin allows 1 to kMaxRefreshTicks half-second ticks: 1200 × 0.5 s = 600 s, the
    // ten-minute ceiling.
    hiddenLayout->addRow(
        QStringLiteral("Refresh tables every (0.5*s)"),
        AddSpin("EditRefreshInterval", setting::RefreshInterval, 1, kMaxRefreshTicks, hidden));
    // The group is laid out and then hidden, so its control and setting still exist while a hidden
    // widget takes no room on the page.
    hidden->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chat);
    layout->addWidget(frequency);
    layout->addWidget(hidden);
    layout->addStretch();
    return page;
}

// Builds the cluster page and keeps the page and its node-list controls in members, because the
// cluster-list methods below work on them.
QWidget* T_Options::BuildDXClusterTab() {
    tabDXCluster_ = new QWidget;
    auto* buttons = new QGroupBox(QStringLiteral("Button definitions"), tabDXCluster_);
    auto* buttonsLayout = new QGridLayout(buttons);
    buttonsLayout->addWidget(new QLabel(QStringLiteral("Button text"), buttons), 0, 1);
    buttonsLayout->addWidget(new QLabel(QStringLiteral("Command"), buttons), 0, 2);
    // Row 0 holds the column headers, so button n takes grid row n. Its caption and command fields
    // are made for the same setting number and then renamed; for n = 3 they become Button3Caption
    // and Button3Command.
    for (int n = 1; n <= setting::kClusterButtonCount; ++n) {
        const QString number = QString::number(n);
        QLineEdit* caption = AddText("", setting::ButtonText, buttons, number);
        caption->setObjectName(QStringLiteral("Button%1Caption").arg(n));
        QLineEdit* command = AddText("", setting::ButtonCommand, buttons, number);
        command->setObjectName(QStringLiteral("Button%1Command").arg(n));
        buttonsLayout->addWidget(new QLabel(number, buttons), n, 0);
        buttonsLayout->addWidget(caption, n, 1);
        buttonsLayout->addWidget(command, n, 2);
    }

    auto* nodes = new QGroupBox(QStringLiteral("Specify DXCluster connection(s)"), tabDXCluster_);
    listClusters_ = new QListWidget(nodes);
    listClusters_->setObjectName(QStringLiteral("ListDXClusters"));
    editClusterHost_ = new QLineEdit(nodes);
    editClusterHost_->setObjectName(QStringLiteral("EditDXCHostName"));
    // The port field starts at ClusterList::kDefaultPort, and its validator limits typing to whole
    // numbers in the range 1 to 65535.
    editClusterPort_ = new QLineEdit(ClusterList::kDefaultPort, nodes);
    editClusterPort_->setObjectName(QStringLiteral("EditDXCPort"));
    editClusterPort_->setValidator(new QIntValidator(1, 65535, editClusterPort_));
    const auto button = [nodes](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), nodes);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so pressing Enter in the host or port field presses none of these
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    btnAddSave_ = button("BtnDXCAddSave", "Add");
    btnEdit_ = button("BtnDXCEdit", "Edit");
    btnDelete_ = button("BtnDXCDelete", "Delete");
    btnSetDefault_ = button("BtnDXCSetAsDefault", "Set as Default");
    connect(btnAddSave_, &QPushButton::clicked, this, &T_Options::AddOrSaveCluster);
    connect(btnEdit_, &QPushButton::clicked, this, &T_Options::EditOrCancelCluster);
    connect(btnDelete_, &QPushButton::clicked, this, &T_Options::DeleteCluster);
    connect(btnSetDefault_, &QPushButton::clicked, this, &T_Options::SetDefaultCluster);
    labelDefaultCluster_ = new QLabel(nodes);
    labelDefaultCluster_->setObjectName(QStringLiteral("LabelDXCDefaultDXCluster"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Host Name (or IP adress)"), editClusterHost_);
    fields->addRow(QStringLiteral("Port"), editClusterPort_);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {btnAddSave_, btnEdit_, btnDelete_, btnSetDefault_}) {
        row->addWidget(b);
    }
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(new QLabel(QStringLiteral("Default DX Cluster:"), nodes));
    // Stretch factor 1 gives the default's name the spare width of the row.
    defaultRow->addWidget(labelDefaultCluster_, 1);
    auto* nodesLayout = new QVBoxLayout(nodes);
    nodesLayout->addWidget(listClusters_);
    nodesLayout->addLayout(fields);
    nodesLayout->addLayout(row);
    nodesLayout->addLayout(defaultRow);

    auto* layout = new QHBoxLayout(tabDXCluster_);
    layout->addWidget(buttons);
    layout->addWidget(nodes, 1);
    return tabDXCluster_;
}

// Builds the band map page from two tables of object name, caption and setting: five colour panels
// and three spot lifetimes. A check box bound to the entry line rather than to a setting is added
// after them.
QWidget* T_Options::BuildBandMapTab() {
    auto* page = new QWidget;
    auto* colours = new QGroupBox(QStringLiteral("Colors"), page);
    auto* coloursLayout = new QFormLayout(colours);
    for (const auto& [name, caption, setting] :
         {std::tuple{"ColorScale", "Scale", &setting::ScaleColor},
          std::tuple{"ColorBackGround", "BackGround", &setting::BackGroundColor},
          std::tuple{"ColorMarker", "Marker", &setting::MarkerColor},
          std::tuple{"ColorNewStation", "New station", &setting::NewStationColor},
          std::tuple{"ColorDupe", "Dupe", &setting::DupeColor}}) {
        TKavloColor* panel = AddColor(name, *setting, colours);
        coloursLayout->addRow(QString::fromLatin1(caption), panel);
        // The setting pointer is copied out of the tuple so the lambda captures a plain value. The
        // tuples are temporaries of the initializer list and are gone once the loop ends.
        const SettingDef* stored = setting;
        connect(panel, &TKavloColor::OnChange, this, [this, stored](const QColor& color) {
            program_.ProgramSettings().SetInteger(*stored, ColorToStored(color));
            emit BandMapLookChanged();
        });
    }
    auto* spots = new QGroupBox(QStringLiteral("Spot behaviour"), page);
    auto* spotsLayout = new QFormLayout(spots);
    for (const auto& [name, caption, setting] :
         {std::tuple{"EditDeletespotsFromBandmap",
                     "Delete spots from bandmap after (s):", &setting::DeleteSpotsFromBandMap},
          std::tuple{"EditDeleteQSOsFromBandMap",
                     "Delete QSOs from bandmap after (s):", &setting::DeleteQSOsFromBandMap},
          std::tuple{"EditDeleteManualSpotsFromBandMap",
                     "Delete manual spots after (s):", &setting::DeleteManualSpotsFromBandMap}}) {
        spotsLayout->addRow(QString::fromLatin1(caption),
                            AddSpin(name, *setting, 0, kMaxLifetimeSeconds, spots));
    }
    checkAddQsosToBandMap_ = new QCheckBox(QStringLiteral("Add QSO's to bandmap"), spots);
    checkAddQsosToBandMap_->setObjectName(QStringLiteral("CheckAddQSOsToBandMap"));
    // The box starts from the entry line's current value and writes each toggle straight back to
    // it. There is no setting of its own on this page.
    checkAddQsosToBandMap_->setChecked(program_.Entry().AddQsosToBandMap());
    connect(checkAddQsosToBandMap_, &QCheckBox::toggled, this,
            [this](bool on) { program_.Entry().SetAddQsosToBandMap(on); });
    spotsLayout->addRow(checkAddQsosToBandMap_);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(colours);
    layout->addWidget(spots);
    layout->addStretch();
    return page;
}

// --- the cluster list

void T_Options::AddOrSaveCluster() {
    // Adds a host and port entry, or in edit mode saves the edited one over the current item. An
    // empty port falls back to the default, so host h with an empty port becomes Join(h,
    // kDefaultPort).
    const QString host = editClusterHost_->text().trimmed();
    const QString port =
        editClusterPort_->text().isEmpty() ? ClusterList::kDefaultPort : editClusterPort_->text();
    // Edit mode is marked only by this caption. EditOrCancelCluster sets it and EndClusterEdit
    // resets it.
    if (btnEdit_->text() == u"Cancel") {
        if (QListWidgetItem* item = listClusters_->currentItem(); item != nullptr) {
            item->setText(ClusterList::Join(host, port));
        }
        EndClusterEdit();
        return;
    }
    // Outside edit mode an empty or all-blank host adds nothing, because the text was trimmed
    // above.
    if (host.isEmpty()) {
        return;
    }
    listClusters_->addItem(ClusterList::Join(host, port));
    // The fields go back to a blank host and the default port, and the focus returns to the host
    // field for the next entry.
    editClusterHost_->clear();
    editClusterPort_->setText(ClusterList::kDefaultPort);
    editClusterHost_->setFocus();
}

void T_Options::EditOrCancelCluster() {
    if (btnEdit_->text() == u"Cancel") {
        EndClusterEdit();
        return;
    }
    // With no current entry there is nothing to edit, and edit mode is not entered.
    const QListWidgetItem* item = listClusters_->currentItem();
    if (item == nullptr) {
        return;
    }
    // The entry's text is split back into host and port for the two fields.
    const auto [host, port] = ClusterList::Split(item->text());
    editClusterHost_->setText(host);
    editClusterPort_->setText(port);
    btnEdit_->setText(QStringLiteral("Cancel"));
    btnAddSave_->setText(QStringLiteral("Save"));
    // The list, Delete and Set as Default are locked while editing, so the current item that Save
    // overwrites cannot change or vanish meanwhile.
    for (QWidget* locked : {static_cast<QWidget*>(listClusters_), static_cast<QWidget*>(btnDelete_),
                            static_cast<QWidget*>(btnSetDefault_)}) {
        locked->setEnabled(false);
    }
}

// Leaves edit mode, whether the edit was saved or cancelled: it clears the fields, restores both
// captions and unlocks the controls.
void T_Options::EndClusterEdit() {
    editClusterHost_->clear();
    editClusterPort_->setText(ClusterList::kDefaultPort);
    btnEdit_->setText(QStringLiteral("Edit"));
    btnAddSave_->setText(QStringLiteral("Add"));
    for (QWidget* unlocked :
         {static_cast<QWidget*>(listClusters_), static_cast<QWidget*>(btnDelete_),
          static_cast<QWidget*>(btnSetDefault_)}) {
        unlocked->setEnabled(true);
    }
}

// The default's index stays as it is: it then names the next entry, or none.
void T_Options::DeleteCluster() {
    // With no current row, currentRow() is -1, takeItem returns null and deleting null does
    // nothing. Example: entries A, B, C with the default at 1 (B); deleting B leaves the index at
    // 1, which now names C. An index left past the end names no entry.
    delete listClusters_->takeItem(listClusters_->currentRow());
}

void T_Options::SetDefaultCluster() {
    // -1 means no row is current, and the default then stays as it was.
    if (listClusters_->currentRow() < 0) {
        return;
    }
    defaultCluster_ = listClusters_->currentRow();
    ShowDefaultCluster();
    // The main window's cluster buttons read the stored list: it is stored now, not only when
    // the dialog closes.
    SaveClusterOptions();
    emit DefaultClusterSet();
}

void T_Options::ShowDefaultCluster() {
    // Any index outside 0..count-1, such as -1 or one left past the end by a deletion, shows
    // kNoDefaultCluster instead of an entry.
    const bool valid = defaultCluster_ >= 0 && defaultCluster_ < listClusters_->count();
    labelDefaultCluster_->setText(valid ? listClusters_->item(defaultCluster_)->text()
                                        : kNoDefaultCluster);
}

void T_Options::LoadClusterOptions() {
    const ClusterList list = ClusterList::Load(program_.ProgramSettings());
    // The widget is cleared first, so loading twice does not duplicate the entries.
    listClusters_->clear();
    listClusters_->addItems(list.entries);
    // The stored index is taken as it is; ShowDefaultCluster checks it against the loaded count.
    defaultCluster_ = list.defaultIndex;
    ShowDefaultCluster();
}

void T_Options::SaveClusterOptions() {
    ClusterList list;
    // Entries are stored in the list's row order, which is the order the saved default index
    // counts in.
    for (int i = 0; i < listClusters_->count(); ++i) {
        list.entries.append(listClusters_->item(i)->text());
    }
    list.defaultIndex = defaultCluster_;
    list.Save(program_.ProgramSettings());
}

}  // namespace orvanto
