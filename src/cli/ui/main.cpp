/*
 * Starts the command-line tool: it builds a widget application only when --png is an argument,
 * connects the statistics-picture writer as a service and hands the arguments without the program
 * name to RunCli.
 */
#include "cli/Cli.h"
#include "reference/ui/StatisticsPictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Pictures need the widgets; they are drawn off screen, with or without a display.
bool DrawsPictures(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QCoreApplication> app;
    if (DrawsPictures(argc, argv)) {
        // The offscreen platform must be set before QApplication is constructed, so pictures draw
        // without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("orvanto-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    orvanto::cli::CliServices services;
    services.writeStatisticsPictures = &orvanto::WriteStatisticsPictures;
    return orvanto::cli::RunCli(QCoreApplication::arguments().mid(1), out, err, services);
}
