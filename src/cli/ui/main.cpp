#include "cli/Cli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanto-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return orvanto::cli::RunCli(QCoreApplication::arguments().mid(1), out, err);
}
