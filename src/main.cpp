#include "app/Program.h"
#include "app/ui/DialogFocusReturn.h"
#include "app/ui/Orvanto.h"
#include "app/ui/Uvod.h"

#include "platform/ProgramDirectory.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    orvanto::TDialogFocusReturn focusReturn;
    app.installEventFilter(&focusReturn);
    // Steps of the gauge: the application, the main window with its tool windows, the start.
    constexpr int kSteps = 3;
    auto splash = std::make_unique<orvanto::T_Uvod>(kSteps);
    splash->show();
    splash->repaint();
    splash->Advance();
    QApplication::setApplicationName(QStringLiteral("Orvanto"));
    const QString temp = orvanto::TempDirectory();
    if (!QDir().mkpath(temp)) {
        splash.reset();
        QMessageBox::critical(nullptr, QStringLiteral("Orvanto"),
                              QStringLiteral("Failed to create temporary directory ") + temp +
                                  QStringLiteral(" program will now exit!"));
        return 1;
    }
    orvanto::Program program;
    orvanto::T_Orvanto window(program);
    splash->Advance();
    window.show();
    window.Start();
    splash->Advance();
    splash.reset();
    return QApplication::exec();
}
