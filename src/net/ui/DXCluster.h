#pragma once

#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>

class QAction;
class QComboBox;
class QLabel;

namespace orvanto {

class DXClusterLink;
class Settings;
class TKavloTerminal;

// The packet window: the cluster link's terminal, its connection controls and the ten command
// buttons. All it does goes through the link.
class T_DXCluster : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTerminalLines = 100;

    explicit T_DXCluster(DXClusterLink& link, QWidget* parent = nullptr);

    // The options' button captions and commands, "$M" being ownCall.
    void RefreshButtons(const Settings& settings, const QString& ownCall);
    // The options' cluster list, the default cluster as the combo's text.
    void RefreshClusterList(const Settings& settings);

    TKavloTerminal* Terminal() const { return terminal_; }
    QComboBox* ClusterHostName() const { return clusterHostName_; }
    QPushButton* Button(int n) const { return buttons_.at(static_cast<std::size_t>(n - 1)); }
    QAction* TelnetItem() const { return telnetItem_; }
    QAction* LanItem() const { return lanItem_; }
    QAction* ComPortItem() const { return comPortItem_; }
    QLabel* StatusLabel() const { return statusLabel_; }
    QPushButton* CheckButton() const { return checkButton_; }

private:
    void OnConnect();
    void OnCheck();

    DXClusterLink& link_;
    TKavloTerminal* terminal_;
    QComboBox* clusterHostName_;
    QLabel* statusLabel_;
    QPushButton* checkButton_;
    QAction* telnetItem_ = nullptr;
    QAction* lanItem_ = nullptr;
    QAction* comPortItem_ = nullptr;
    std::array<QPushButton*, 10> buttons_{};
    std::array<QString, 10> commands_{};
};

}  // namespace orvanto
