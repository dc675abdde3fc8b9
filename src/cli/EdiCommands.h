#pragma once

#include "cli/CliContext.h"

namespace orvanto::cli {

// export-edi CONTEST.vhf [--band LABEL] [-o|--output FILE] [--s5]
int ExportEdiCommand(CliContext& ctx);
// import-edi CONTEST.vhf FILE [--delete-existing]
int ImportEdiCommand(CliContext& ctx);
// s5name CALL DD.MM.YYYY BANDLABEL
int S5NameCommand(CliContext& ctx);
// check-edi FILE
int CheckEdiCommand(CliContext& ctx);

}  // namespace orvanto::cli
