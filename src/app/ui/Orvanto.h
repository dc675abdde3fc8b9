#pragma once

#include <QMainWindow>

namespace orvanto {

// The main window: menu and speed buttons over the dock site of the tool windows.
class T_Orvanto : public QMainWindow {
    Q_OBJECT

public:
    explicit T_Orvanto(QWidget* parent = nullptr);
};

}  // namespace orvanto
