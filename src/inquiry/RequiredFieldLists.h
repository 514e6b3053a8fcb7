// Form vocabulary: BuildRequiredFieldLists, slPflichtStamm, slPflichtFreitext, slPflichtRelevanz.
#pragma once

#include "inquiry/FieldTable.h"

#include <QList>
#include <QString>

// A mandatory field and how the completeness message names it: a fixed prefix followed by label captions.
struct RequiredField
{
    Field field;
    QString text;

    friend bool operator==(const RequiredField&, const RequiredField&) = default;
};

// The three required-field lists, each in the order the completeness message names its fields.
struct RequiredFieldLists
{
    QList<RequiredField> slPflichtStamm;
    QList<RequiredField> slPflichtFreitext;
    QList<RequiredField> slPflichtRelevanz;
};

// Clears the three lists and fills them from the label captions, in their fixed order.
void BuildRequiredFieldLists(RequiredFieldLists& lists);
