#pragma once

#include "result.h"

// The start-up steps before the first page: window and system configuration, then the
// basic utilities (store, tile cache, refresh rate, interface locale).
nimbrel::Result<void> initBasicServices();
nimbrel::Result<void> _initSystemConfig();
nimbrel::Result<void> _initBasicUtils();
// "/home" once the operator has agreed to the privacy policy, else "/privacy".
QString initialRoute();
