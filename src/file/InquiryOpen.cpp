#include "file/InquiryOpen.h"

#include "file/InquiryReader.h"
#include "form/AnfrageNotebook.h"

bool OpenInquiryFile(AnfrageNotebook& notebook, const QString& fileName,
                     const std::function<void(const QString&)>& showMessage)
{
    notebook.ResetFields();
    const LoadResult result = LoadInquiryFile(notebook, fileName);
    if (result.outcome == LoadResult::Outcome::ForeignFormat) {
        showMessage(result.message);
        return false;
    }
    return true;
}
