#pragma once

#include "print/KeptPages.h"

// Prints a job several times onto one target that cannot make copies itself (a PDF file). Text is measured on the
// target as the job goes; what is drawn is kept page by page and given to the target when the job ends: collated,
// the whole document once per copy; otherwise each page as many times as there are copies. With one copy it holds
// a job back from a printer that cannot abort one: a job aborted before its end never reaches the target.
class CopiesDevice : public KeptPages
{
public:
    CopiesDevice(PrintDevice& target, int copies, bool collate);

    void beginDoc(const QString& title) override;
    void endDoc() override;
    void abortDoc() override;

private:
    int m_copies;
    bool m_collate;
    bool m_begun = false;
};
