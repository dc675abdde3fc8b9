#include "app/ui/Orvanto.h"
#include "app/ui/Uvod.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Steps of the gauge: the application, the main window with its tool windows, the start.
    constexpr int kSteps = 3;
    auto splash = std::make_unique<orvanto::T_Uvod>(kSteps);
    splash->show();
    splash->repaint();
    splash->Advance();
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    orvanto::T_Orvanto window;
    splash->Advance();
    window.show();
    window.Start();
    splash->Advance();
    splash.reset();
    return QApplication::exec();
}
