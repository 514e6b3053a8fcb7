#pragma once

#include <QStringList>

class AnfrageNotebook;
class Inquiry;
class QWidget;

// The one way the tests fill fields by name. Each entry is one of
//   "name=text"                      an Edit, ComboBox or Memo gets the text as it stands (CR LF for line breaks);
//   "name=true", "name=Ja"           a check box or radio button is checked ("false", "Nein" or anything else
//                                    unchecks it);
//   "name"                           a check box or radio button is checked.
// The values go through the widgets as the user's input would, or through FieldRules as a file's would, so the field
// rules run. A name that is not one of the 35 fields, or a bare name of a text field, fails the running test.
void fillFields(AnfrageNotebook& notebook, const QStringList& entries);
void fillFields(Inquiry& inquiry, const QStringList& entries);

// The widget of the field of that name, for names that a test takes from a table; nullptr when there is none.
QWidget* fieldNamed(const AnfrageNotebook& notebook, QStringView name);
