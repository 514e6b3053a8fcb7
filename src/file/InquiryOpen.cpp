#include "file/InquiryOpen.h"

#include "file/InquiryReader.h"
#include "inquiry/FieldRules.h"

bool openInquiryFile(Inquiry& inquiry, const QString& fileName, const std::function<void(const QString&)>& showMessage)
{
    FieldRules(inquiry).ResetFields();
    const LoadResult result = LoadInquiryFile(inquiry, fileName);
    if (result.outcome == LoadResult::Outcome::ForeignFormat) {
        showMessage(result.message);
        return false;
    }
    return true;
}
