/*
 * Builds the packet window and wires it to the cluster link in both directions. The Cluster menu,
 * Connect, Disconnect, the check button, the terminal's command line and the ten buttons all call
 * the link. The link's terminal text and mode changes come back to the terminal and the menu. The
 * buttons have no caption or command until RefreshButtons runs, and the host list stays empty
 * until RefreshClusterList runs.
 */
#include "net/ui/DXCluster.h"

#include "net/ClusterList.h"

#include "net/DXCluster.h"
#include "net/ui/KavloTerminal.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace orvanto {

T_DXCluster::T_DXCluster(DXClusterLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window),
      link_(link),
      terminal_(new TKavloTerminal(this)),
      clusterHostName_(new QComboBox(this)),
      statusLabel_(new QLabel(this)),
      checkButton_(new QPushButton(QStringLiteral("?"), this)) {
    setObjectName(QStringLiteral("_DXCluster"));
    setWindowTitle(QStringLiteral("Packet window - DXCluster"));
    // The settings must describe exactly as many buttons as buttons_ and commands_ hold.
    static_assert(setting::kClusterButtonCount == 10);

    auto* menuBar = new QMenuBar(this);
    QMenu* cluster = menuBar->addMenu(QStringLiteral("Cluster"));
    // A QActionGroup is exclusive by default, so only one mode item is checked at a time.
    auto* group = new QActionGroup(this);
    telnetItem_ = cluster->addAction(QStringLiteral("Telnet..."));
    lanItem_ = cluster->addAction(QStringLiteral("LAN-UDP broadcast"));
    comPortItem_ = cluster->addAction(QStringLiteral("COM port"));
    for (QAction* item : {telnetItem_, lanItem_, comPortItem_}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    // This sets only the check mark; no SetMode runs until an item is triggered.
    telnetItem_->setChecked(true);
    connect(telnetItem_, &QAction::triggered, this,
            [this] { link_.SetMode(DXClusterLink::MenuItem::Telnet); });
    connect(lanItem_, &QAction::triggered, this,
            [this] { link_.SetMode(DXClusterLink::MenuItem::LanBroadcast); });
    connect(comPortItem_, &QAction::triggered, this,
            [this] { link_.SetMode(DXClusterLink::MenuItem::ComPort); });

    clusterHostName_->setObjectName(QStringLiteral("ClusterHostName"));
    clusterHostName_->setEditable(true);
    clusterHostName_->setMinimumContentsLength(24);
    auto* connectButton = new QPushButton(QStringLiteral("Connect"), this);
    auto* disconnectButton = new QPushButton(QStringLiteral("Disconnect"), this);
    connect(connectButton, &QPushButton::clicked, this, &T_DXCluster::OnConnect);
    connect(disconnectButton, &QPushButton::clicked, &link_, &DXClusterLink::Disconnect);
    checkButton_->setFlat(true);
    checkButton_->setToolTip(QStringLiteral("Check the connection"));
    connect(checkButton_, &QPushButton::clicked, this, &T_DXCluster::OnCheck);

    auto* top = new QHBoxLayout;
    top->addWidget(statusLabel_);
    top->addWidget(clusterHostName_, 1);
    top->addWidget(connectButton);
    top->addWidget(disconnectButton);
    top->addWidget(checkButton_);

    terminal_->SetMaxLines(kTerminalLines);
    connect(terminal_, &TKavloTerminal::NewLine, &link_, &DXClusterLink::SendCommand);
    connect(&link_, &DXClusterLink::TerminalText, terminal_, &TKavloTerminal::Write);
    connect(&link_, &DXClusterLink::TerminalLine, terminal_, &TKavloTerminal::WriteLn);
    // kNetwork checks the LAN item; every other mode value checks Telnet.
    connect(&link_, &DXClusterLink::ModeChanged, this, [this](int mode) {
        (mode == DXClusterLink::kNetwork ? lanItem_ : telnetItem_)->setChecked(true);
    });

    auto* bottom = new QHBoxLayout;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QPushButton(this);
        // The names run from Button1 to Button10, matching the 1-based n of Button(n) and
        // RefreshButtons.
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Each button reads commands_ when it is clicked, so RefreshButtons changes what a button
        // sends without new connections; i is captured by value for this.
        connect(button, &QPushButton::clicked, this,
                [this, i] { link_.SendCommand(commands_.at(i)); });
        bottom->addWidget(button);
        buttons_.at(i) = button;
    }

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(terminal_, 1);
    layout->addLayout(bottom);
}

void T_DXCluster::RefreshButtons(const Settings& settings, const QString& ownCall) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        buttons_.at(i)->setText(DXClusterLink::ButtonCaption(settings, n, ownCall));
        commands_.at(i) = DXClusterLink::ButtonCommand(settings, n, ownCall);
    }
}

void T_DXCluster::RefreshClusterList(const Settings& settings) {
    clusterHostName_->clear();
    const ClusterList clusters = ClusterList::Load(settings);
    clusterHostName_->addItems(clusters.entries);
    // The combo is editable, so the default cluster becomes its text even when it is not among the
    // entries.
    clusterHostName_->setCurrentText(clusters.DefaultCluster());
}

void T_DXCluster::OnConnect() {
    // setChecked does not emit triggered, so this moves only the check mark to Telnet; the link is
    // reached through Connect with the combo's current text, typed or chosen.
    telnetItem_->setChecked(true);
    link_.Connect(clusterHostName_->currentText());
}

void T_DXCluster::OnCheck() {
    link_.SendKeepAlive();
    // The status is read right after the keep-alive is sent, so it shows the link's state at that
    // moment; this window does not update it later.
    statusLabel_->setText(link_.TelnetUp() ? QStringLiteral("Connected")
                                           : QStringLiteral("DisConnected"));
}

}  // namespace orvanto
