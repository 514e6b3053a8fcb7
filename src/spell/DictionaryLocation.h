#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where the German dictionary is looked for, as a base path to which ".aff" and ".dic" are added:
// the environment variable LUMORA_DICTIONARY when it is set, else the setting "Rechtschreibung/Woerterbuch", else
// the first place among Debian's folders and the "dictionaries" folder beside the program that holds de_DE_frami (the
// larger German dictionary), else the first that holds de_DE.
// On Windows only the "dictionaries" folder beside the program is looked at: the package brings it along.
// A given path that holds no dictionary is kept: then there is no spell checking, not a silent search elsewhere.
// A path given with ".dic" or ".aff" at its end counts without it.
QString dictionaryBasePath();

// The supplements read with the dictionary's affix rules: the German medical terms (de_med.dic) from Debian's folder
// or the "dictionaries" folder beside the program (on Windows only there), whichever dictionary is used; none where
// they are missing.
QStringList supplementDictionaryPaths();

// A dictionary file's path as Hunspell opens it. Hunspell takes 8-bit paths; on Windows it reads a plain one in the
// ANSI code page, where a folder named with letters outside it cannot be opened, but a path in the long form
// (see windowsLongPath) as UTF-8 through the wide-character file API.
QByteArray hunspellFileName(const QString& path);

// The long form of an absolute Windows path, with either separator: \\?\C:\dir\file, \\?\UNC\server\share\file.
// A path already in that form is kept.
QString windowsLongPath(const QString& absolutePath);

// The personal word list in the program's data folder.
QString personalWordListPath();
