#include "app/Program.h"
#include "app/ProgramCommandLine.h"
#include "app/ui/DialogFocusReturn.h"
#include "app/ui/Orvanto.h"
#include "app/ui/Uvod.h"

#include "platform/ProgramDirectory.h"
#include "platform/RunningInstance.h"

#include "Version.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QTextStream>
#include <optional>

int main(int argc, char* argv[]) {
    orvanto::ProgramCommandLine commandLine;
    {
        // --help and --version are answered before there is an application object, so they
        // work without a display (help2man reads them at build time).
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
        }
        QTextStream out(stdout);
        if (const std::optional<int> code = commandLine.Answer(arguments, out)) {
            return *code;
        }
    }
    QApplication app(argc, argv);
    {
        QTextStream err(stderr);
        if (const std::optional<int> code = commandLine.Refuse(QApplication::arguments(), err)) {
            return *code;
        }
    }
    const QString appId = QString::fromLatin1(orvanto::version::AppId);
    QApplication::setDesktopFileName(appId);
    // The icon theme's, else the one installed with the program.
    const QString dataDirectory = orvanto::InstalledDataDirectory();
    const QIcon installedIcon =
        dataDirectory.isEmpty() ? QIcon() : QIcon(dataDirectory + QStringLiteral("orvanto.png"));
    QApplication::setWindowIcon(QIcon::fromTheme(appId, installedIcon));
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
    const orvanto::RunningInstance instance(orvanto::RunningInstance::DefaultFolder());
    orvanto::Program program;
    orvanto::T_Orvanto window(program);
    window.MoveForInstance(instance.Index());
    splash->Advance();
    window.show();
    window.Start();
    splash->Advance();
    splash.reset();
    return QApplication::exec();
}
