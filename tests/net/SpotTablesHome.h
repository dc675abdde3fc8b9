#pragma once

#include "TestHome.h"
#include "db/TableEngine.h"
#include "log/DatabaseTables.h"
#include "net/SpotTables.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

namespace orvanto {

// The band-map and packet-spot tables in a fresh program folder, with their settings; a fixture
// opens the tables (OpenTables) before its first spot.
class SpotTablesHome {
protected:
    TestHome home_;
    TableEngine engine_{home_.File(QStringLiteral("Temp"))};
    DatabaseTables tables_{engine_};
    IniFile ini_{home_.File(QStringLiteral("Orvanto.ini"))};
    Settings settings_{ini_};
    SpotTables spots_{tables_, settings_};
};

}  // namespace orvanto
