// Form vocabulary: BuildRequiredFieldLists, slPflichtStamm, slPflichtFreitext, slPflichtRelevanz.
#pragma once

#include <QStringList>

class AnfrageNotebook;

// The three required-field lists. Each entry is "field name=display text"; the display text is a fixed prefix
// followed by label captions read from the notebook, and holds no equals sign.
struct RequiredFieldLists
{
    QStringList slPflichtStamm;
    QStringList slPflichtFreitext;
    QStringList slPflichtRelevanz;
};

// Clears the three lists and fills them from the notebook's label captions, in their fixed order.
void BuildRequiredFieldLists(const AnfrageNotebook& notebook, RequiredFieldLists& lists);
