#pragma once

#include "cli/CliContext.h"

#include <QStringList>
#include <QTextStream>

namespace orvanto::cli {

// Runs one orvanto-cli command; args[0] is the command word. Returns the exit code.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err,
           const CliServices& services = {});

}  // namespace orvanto::cli
