#pragma once

#include <QString>

// Whether both names lead to the same existing file, however they are spelt (relative, with "..", through a
// symlink): a file written from an inquiry must never take the place of the inquiry's own file.
bool isSameFile(const QString& a, const QString& b);
