// Names: all this program's own.
#pragma once

#include <QString>

// Where the German dictionary is looked for, as a base path to which ".aff" and ".dic" are added:
// the environment variable LUMORA_DICTIONARY when it is set, else the setting "Rechtschreibung/Woerterbuch", else
// the first place among Debian's folders and the "dictionaries" folder beside the program that holds de_DE.
// A given path that holds no dictionary is kept: then there is no spell checking, not a silent search elsewhere.
// A path given with ".dic" or ".aff" at its end counts without it.
QString dictionaryBasePath();

// The personal word list in the program's data folder.
QString personalWordListPath();
