#include "file/InquiryOpen.h"

#include "file/InquiryReader.h"
#include "inquiry/FieldRules.h"

bool openInquiryFile(Inquiry& inquiry, const QString& fileName, const std::function<void(const QString&)>& showMessage,
                     bool* fromPdf)
{
    FieldRules(inquiry).ResetFields();
    const LoadResult result = LoadInquiryFile(inquiry, fileName);
    if (fromPdf) {
        *fromPdf = result.fromPdf;
    }
    if (result.outcome == LoadResult::Outcome::ForeignFormat) {
        showMessage(result.message);
        return false;
    }
    return true;
}
