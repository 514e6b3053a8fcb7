#pragma once

#include <QStringView>

// The German first names the patient-data check knows (FirstNameList.cpp), one a line.
const char* firstNameListUtf8();

// Whether the word, exactly as written (capitalised), is one of the known first names. A first name written in
// capitals only ("FRIDOLIN") counts as well.
bool isFirstName(QStringView word);
