#pragma once

#include <QString>

// The PDF file the print dialog suggests: the inquiry file's name with ".pdf" in place of its extension, in the
// inquiry's folder; for an inquiry without a file, "Anfrage.pdf" in the folder given.
QString suggestedPdfFileName(const QString& inquiryFile, const QString& folder);
