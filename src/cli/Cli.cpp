#include "cli/Cli.h"

#include "cli/Commands.h"
#include "cli/EdiCommands.h"
#include "cli/ExportCommands.h"

#include <array>

namespace orvanto::cli {

namespace {

struct CommandEntry {
    const char* name;
    int (*run)(CliContext&);
    const char* usage;
};

constexpr std::array kCommands = {
    CommandEntry{"locator", LocatorCommand, "locator OWN OTHER"},
    CommandEntry{"basecall", BaseCallCommand, "basecall CALL"},
    CommandEntry{"band", BandCommand, "band KHZ"},
    CommandEntry{"prefix", PrefixCommand, "prefix CALL"},
    CommandEntry{"country", CountryCommand, "country CALL"},
    CommandEntry{"import-cty", ImportCtyCommand, "import-cty FILE"},
    CommandEntry{"import-library", ImportLibraryCommand, "import-library FILE"},
    CommandEntry{"import-ex", ImportExCommand, "import-ex FILE"},
    CommandEntry{"import-scp", ImportScpCommand, "import-scp FILE"},
    CommandEntry{"search", SearchCommand,
                 "search TEXT --log CONTEST.vhf [--band LABEL] [--mode MODE] [--number N]"},
    CommandEntry{"new", NewCommand,
                 "new CONTEST.vhf --call CALL --wwl LOCATOR --contest NAME [--year YY] "
                 "[--start DD.MM.YYYY] [--end DD.MM.YYYY] [--band LABEL]... [--force]"},
    CommandEntry{"post", PostCommand,
                 "post CONTEST.vhf --call CALL --exchange TEXT [--mode MODE] [--band LABEL] "
                 "[--date DD.MM.YYYY] [--time HH:MM] [--rst-sent R] [--rst-rcvd R] [--freq KHZ] "
                 "[--operator OP]"},
    CommandEntry{"score", ScoreCommand, "score CONTEST.vhf [--band LABEL]"},
    CommandEntry{"list", ListCommand, "list CONTEST.vhf [--band LABEL]"},
    CommandEntry{"check", CheckCommand, "check CONTEST.vhf"},
    CommandEntry{"export-edi", ExportEdiCommand,
                 "export-edi CONTEST.vhf [--band LABEL] [-o FILE] [--s5]"},
    CommandEntry{"import-edi", ImportEdiCommand, "import-edi CONTEST.vhf FILE [--delete-existing]"},
    CommandEntry{"s5name", S5NameCommand, "s5name CALL DD.MM.YYYY BANDLABEL"},
    CommandEntry{"check-edi", CheckEdiCommand, "check-edi FILE"},
    CommandEntry{"export-adif", ExportAdifCommand,
                 "export-adif CONTEST.vhf [--band LABEL] [-o FILE]"},
    CommandEntry{"import-adif", ImportAdifCommand, "import-adif CONTEST.vhf FILE"},
    CommandEntry{"export-cabrillo", ExportCabrilloCommand,
                 "export-cabrillo CONTEST.vhf [--band LABEL] [-o FILE]"},
    CommandEntry{"report", ReportCommand, "report CONTEST.vhf [--band LABEL] [-o FILE]"},
    CommandEntry{"stats", StatsCommand, "stats CONTEST.vhf [--band LABEL] [--png DIR]"},
    CommandEntry{"rig", RigCommand,
                 "rig MODEL PORT [--baud B] [--address HEX] [--set KHZ] [--mode MODE]"},
    CommandEntry{"cw", CwCommand,
                 "cw TEXT [--wpm N] [--port PORT | --cwdaemon HOST:PORT] [--timeline]"},
    CommandEntry{"spot", SpotCommand, "spot LINE"},
    CommandEntry{"lan", LanCommand, "lan [--broadcast ADDR] [--port N]"},
    CommandEntry{"publish", PublishCommand, "publish CONTEST.vhf [--ftp-password-file FILE]"},
};

}  // namespace

int Fail(CliContext& ctx, const QString& message) {
    ctx.err << message << Qt::endl;
    return kUsageError;
}

void PrintNotes(CliContext& ctx, const QString& command, const QStringList& notes) {
    for (const QString& note : notes) {
        ctx.err << command << ": " << note << '\n';
    }
    ctx.err.flush();
}

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err,
           const CliServices& services) {
    if (!args.isEmpty()) {
        for (const CommandEntry& command : kCommands) {
            if (args.front() == QLatin1String(command.name)) {
                CliContext ctx{args.mid(1), out, err, services};
                const int code = command.run(ctx);
                out.flush();
                err.flush();
                return code;
            }
        }
    }
    err << "usage: orvanto-cli COMMAND ARGUMENTS; commands:";
    for (const CommandEntry& command : kCommands) {
        err << " | " << command.usage;
    }
    err << Qt::endl;
    return kUsageError;
}

}  // namespace orvanto::cli
