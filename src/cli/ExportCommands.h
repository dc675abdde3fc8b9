#pragma once

#include "cli/CliContext.h"

namespace orvanto::cli {

// export-adif CONTEST.vhf [--band LABEL] [-o FILE]: the band's QSOs as ADIF.
int ExportAdifCommand(CliContext& ctx);
// import-adif CONTEST.vhf FILE: appends the QSOs of an ADIF file to the log.
int ImportAdifCommand(CliContext& ctx);
// export-cabrillo CONTEST.vhf [--band LABEL] [-o FILE]: the band's Cabrillo file.
int ExportCabrilloCommand(CliContext& ctx);
// report CONTEST.vhf [--band LABEL] [-o FILE]: the band's contest report.
int ReportCommand(CliContext& ctx);

}  // namespace orvanto::cli
