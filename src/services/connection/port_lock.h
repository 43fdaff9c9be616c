#pragma once

#include "result.h"

// Takes an open serial port for this program alone: an advisory lock that other serial
// programs honour, and the terminal's exclusive mode that refuses further opens. Two
// readers would split the byte stream between them.
nimbrel::Result<void> lockPortExclusive(int fd);
void unlockPort(int fd);
