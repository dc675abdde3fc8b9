#include "app/ui/Orvanto.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    orvanto::T_Orvanto window;
    window.show();
    window.Start();
    return QApplication::exec();
}
