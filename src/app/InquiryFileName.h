#pragma once

#include <QDate>
#include <QString>

// The file Save as proposes for an inquiry without a file: "Anfrage <institution> <date>.xml", the date as
// 2026-12-18, in folder. Characters that a file name cannot hold on one of the systems the file travels to (/ \ : * ?
// " < > | and control characters) become "_", runs of white space one blank, and the name ends in no dot or blank.
// A name that an existing file has gets a number, " (2)", " (3)", …: the proposal never names another inquiry.
QString proposedInquiryFileName(const QString& institution, const QDate& date, const QString& folder);
