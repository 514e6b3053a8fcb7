#pragma once

#include <QIcon>

// Lumora's own icon in every size it is drawn for (16 to 256 pixels), for the window's title bar and the task bar.
// Made from PNG files compiled into the program, so that it shows also where Qt has no SVG support.
QIcon programIcon();
