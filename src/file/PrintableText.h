#pragma once

#include <QString>

// text with its control characters (C0, DEL and C1) but tab and line feed shown as "?", so that a message that
// quotes a file or a file name cannot steer the terminal it is printed on (escape sequences, a carriage return that
// overwrites the line).
QString printableText(QString text);
