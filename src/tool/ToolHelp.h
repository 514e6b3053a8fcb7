#pragma once

#include <QString>

// lumora-tool's help: the calls and options in two aligned columns, every line shorter than 80 characters.
QString toolHelp();
